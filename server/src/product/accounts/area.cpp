/*
 * Assembles the accounts area from its name, its migrations (versions 1, 2 and 4), its row
 * policies, and the registration of account and member procedures.
 */
#include "product/accounts/area.hpp"

#include "product/accounts/account_procedures.hpp"
#include "product/accounts/member_procedures.hpp"

namespace brixel::product::accounts {

Area area() {
  return {.name = "accounts",
          .migrations = {accounts_and_time(), auth(), member_removals()},
          .policies = add_policies,
          .procedures = [](rpc::Registry& registry) {
            register_account_procedures(registry);
            register_member_procedures(registry);
          }};
}

}  // namespace brixel::product::accounts
