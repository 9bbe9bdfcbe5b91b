#include "product/accounts/area.hpp"

namespace brixel::product::accounts {

using namespace schema;

// A person's latest removal from an organisation: the admins there may still end the
// person's sessions. No policy, so the API cannot reach it.
Migration member_removals() {
  using T = Type;
  Table removals{"member_removals",
                 {col("user_id", T::uuid).required().ref("auth_users", "CASCADE"),
                  col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                  col("removed_at", T::timestamptz).required().now()}};
  removals.primary_key = {"user_id"};
  return {4, "member_removals", {removals}};
}

}  // namespace brixel::product::accounts
