#pragma once
#include <optional>
#include <string>

#include "http/types.hpp"
#include "rest/query.hpp"

namespace brixel::rest {

// What the Prefer and Accept headers ask for.
struct Preferences {
  enum class Return { minimal, representation, headers_only } returning = Return::minimal;
  bool count_exact = false;
  bool merge_duplicates = false;
  bool ignore_duplicates = false;
  bool missing_default = false;
  bool single_object = false;
};

Preferences read_preferences(const http::Request& request);
// Applies a `Range: 0-24` header to the query's limit and offset when they are unset.
void apply_range_header(const http::Request& request, Query& query);
Query parse_or_fail(std::string_view query_string);

}  // namespace brixel::rest
