#pragma once
#include <string>

#include "api/policy.hpp"

// The one place where a policy and a caller become SQL. Every path that reads rows (root
// rows, embeds, filters, order, counts, upsert lookups, written rows read back, the change
// feed) takes its columns from read_column and its rows from read_rows, so a masked column
// is its mask everywhere. `{t}` becomes the alias; caller values are always bound.
namespace brixel::api {

// The column as the caller reads it: the policy's mask, or the plain column.
std::string read_column(const Policy& policy, const Caller& caller, const std::string& alias,
                        const std::string& column, db::Params& params);
// Which rows the caller reads; false for a policy without a read rule.
std::string read_rows(const Policy& policy, const Caller& caller, const std::string& alias, db::Params& params);
// One of the policy's write rules (insert or update check, update rule, delete rule).
std::string write_rule(const std::string& predicate, const Caller& caller, const std::string& alias,
                       db::Params& params);
// For a caller with `profile_in_statement`: the common table expression `brixel_caller`
// (without WITH) that reads organisation, role and rights from the profile as load_profile
// does, rights from core's permission defaults. Its parameters go first. Member rights that
// `statement` (the SQL it will head) does not name are left out.
std::string caller_cte(const Caller& caller, db::Dialect dialect, db::Params& params, const std::string& statement);
// Equal for two callers exactly when every rule binds the same values for both.
std::string binding_key(const Caller& caller);

}  // namespace brixel::api
