#pragma once
#include <set>
#include <string>
#include <vector>

#include "api/policy.hpp"

// The policy's row guards (`Policy::guards`) checked on written rows. Table writes and
// procedures call the same check, so an invariant holds whatever path a write takes.
namespace brixel::api {

enum class GuardMoment { before, after };

// Refuses with the first broken guard's status and message when one of the rows `ids` of
// the policy's table breaks a guard of that moment. `changed` names the columns an update
// writes (empty for inserts and deletes). A guard that is NULL counts as broken.
void check_guards(db::Session& session, const Policy& policy, const Caller& caller, GuardMoment moment,
                  const std::vector<std::string>& ids, const std::set<std::string>& changed = {});

}  // namespace brixel::api
