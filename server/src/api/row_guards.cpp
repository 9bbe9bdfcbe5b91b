#include "api/row_guards.hpp"

#include <algorithm>

#include "api/error.hpp"
#include "api/policy_compiler.hpp"

namespace brixel::api {

void check_guards(db::Session& session, const Policy& policy, const Caller& caller, GuardMoment moment,
                  const std::vector<std::string>& ids, const std::set<std::string>& changed) {
  if (ids.empty()) return;
  for (const auto& guard : policy.guards) {
    if (!(moment == GuardMoment::before ? guard.before : guard.after)) continue;
    if (!changed.empty() &&
        std::ranges::all_of(changed, [&](const std::string& column) { return guard.free_columns.contains(column); }))
      continue;
    db::Params params;
    std::string check = write_rule(guard.predicate, caller, "g0", params);
    std::string in;
    for (const auto& id : ids) {
      in += in.empty() ? "?" : ", ?";
      params.push_back(id);
    }
    // Identifiers come from the policy set, never from the request.
    // Parameters in the order of the text: the guard's, then the ids.
    auto broken = session.query("SELECT COUNT(*) FROM \"" + policy.source_table + "\" AS g0 WHERE NOT COALESCE(" + check +
                                    ", FALSE) AND g0.id IN (" + in + ")",
                                params);
    if (broken.integer(0, 0).value_or(0) > 0) fail(guard.status, guard.code, guard.message);
  }
}

}  // namespace brixel::api
