#include "rpc/params.hpp"

#include "api/error.hpp"
#include "schema/values.hpp"

namespace brixel::rpc {

namespace {

[[noreturn]] void bad_kind(std::string_view name) {
  api::fail(400, "22P02", "invalid input for parameter " + std::string(name));
}

// The value, or null when it is absent and may be.
const boost::json::value* find(const Call& call, std::string_view name, bool required) {
  auto* value = call.params.if_contains(name);
  if (value && !value->is_null()) return value;
  if (required) api::fail(400, "PGRST202", "Missing required parameter " + std::string(name));
  return nullptr;
}

}  // namespace

std::string text_param(const Call& call, std::string_view name, bool required) {
  auto* value = find(call, name, required);
  if (!value) return {};
  if (!value->is_string()) bad_kind(name);
  return std::string(value->as_string());
}

std::string uuid_param(const Call& call, std::string_view name, bool required) {
  if (!find(call, name, required)) return {};
  std::string uuid;
  if (!schema::normalize_uuid(text_param(call, name), uuid)) bad_kind(name);
  return uuid;
}

std::string date_param(const Call& call, std::string_view name, bool required) {
  if (!find(call, name, required)) return {};
  std::string text = text_param(call, name);
  if (!schema::valid_date(text)) bad_kind(name);
  return text;
}

std::optional<double> number_param(const Call& call, std::string_view name, bool required) {
  auto* value = find(call, name, required);
  if (!value) return std::nullopt;
  if (value->is_int64()) return static_cast<double>(value->as_int64());
  if (value->is_uint64()) return static_cast<double>(value->as_uint64());
  if (value->is_double()) return value->as_double();
  bad_kind(name);
}

std::optional<bool> bool_param(const Call& call, std::string_view name, bool required) {
  auto* value = find(call, name, required);
  if (!value) return std::nullopt;
  if (!value->is_bool()) bad_kind(name);
  return value->as_bool();
}

const boost::json::array* array_param(const Call& call, std::string_view name, bool required) {
  auto* value = find(call, name, required);
  if (value && !value->is_array()) bad_kind(name);
  return value ? &value->as_array() : nullptr;
}

const boost::json::object* object_param(const Call& call, std::string_view name, bool required) {
  auto* value = find(call, name, required);
  if (value && !value->is_object()) bad_kind(name);
  return value ? &value->as_object() : nullptr;
}

}  // namespace brixel::rpc
