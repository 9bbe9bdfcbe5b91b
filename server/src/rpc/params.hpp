#pragma once
#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "rpc/registry.hpp"

// Typed readers of a procedure's named parameters. A missing required parameter answers 400
// PGRST202, one of the wrong kind 400 22P02, both naming the parameter. Null counts as missing.
namespace brixel::rpc {

// Empty when absent.
std::string text_param(const Call& call, std::string_view name, bool required = true);
// In its stored form (lower case); empty when absent.
std::string uuid_param(const Call& call, std::string_view name, bool required = true);
// YYYY-MM-DD; empty when absent.
std::string date_param(const Call& call, std::string_view name, bool required = true);
std::optional<double> number_param(const Call& call, std::string_view name, bool required = true);
// Flags are usually optional.
std::optional<bool> bool_param(const Call& call, std::string_view name, bool required = false);
// Null when absent.
const boost::json::array* array_param(const Call& call, std::string_view name, bool required = true);
const boost::json::object* object_param(const Call& call, std::string_view name, bool required = true);

}  // namespace brixel::rpc
