/*
 * Bundles the timeaccount area: its one migration, its policies and its procedures.
 */
#include "product/timeaccount/area.hpp"

namespace brixel::product::timeaccount {

Area area() {
  return {.name = "timeaccount",
          .migrations = {accounts_and_resets()},
          .policies = add_policies,
          .procedures = register_procedures};
}

}  // namespace brixel::product::timeaccount
