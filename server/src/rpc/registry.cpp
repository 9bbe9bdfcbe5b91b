#include "rpc/registry.hpp"

#include "api/error.hpp"

namespace brixel::rpc {

std::string text_param(const Call& call, std::string_view name, bool required) {
  auto* value = call.params.if_contains(name);
  if (!value || value->is_null()) {
    if (required)
      api::fail(400, "PGRST202", "Missing required parameter " + std::string(name));
    return {};
  }
  if (!value->is_string())
    api::fail(400, "22P02", "invalid input for parameter " + std::string(name));
  return std::string(value->as_string());
}

std::optional<bool> bool_param(const Call& call, std::string_view name) {
  auto* value = call.params.if_contains(name);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_bool()) api::fail(400, "22P02", "invalid input for parameter " + std::string(name));
  return value->as_bool();
}

}  // namespace brixel::rpc
