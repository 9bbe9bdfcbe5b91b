/*
 * Describes the notifications area: the push tables, the subscription policy and two sets of
 * procedures.
 */
#include "product/notifications/area.hpp"

namespace brixel::product::notifications {

Area area() {
  return {.name = "notifications",
          .migrations = {push_tables()},
          .policies = add_policies,
          .procedures = [](rpc::Registry& registry) {
            // A captureless lambda converts to Area's function pointer.
            register_subscription_procedures(registry);
            register_send_push(registry);
          }};
}

}  // namespace brixel::product::notifications
