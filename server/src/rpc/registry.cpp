#include "rpc/registry.hpp"

#include "api/error.hpp"

namespace brixel::rpc {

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
