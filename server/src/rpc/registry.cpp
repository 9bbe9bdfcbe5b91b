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

void count_attempt(db::Database& database, const Procedure& procedure, const api::Caller& caller,
                   const std::string& client_address) {
  std::vector<auth::Hit> hits;
  for (const auto& attempt : procedure.attempts) {
    if (attempt.per == AttemptLimit::Per::client) hits.emplace_back(attempt.limit, client_address);
    else if (caller.authenticated) hits.emplace_back(attempt.limit, caller.user_id);
  }
  if (hits.empty()) return;
  if (auto wait = auth::count_hits(database, hits)) api::fail(429, "over_request_rate_limit", auth::wait_message(*wait));
}

}  // namespace brixel::rpc
