#include "api/predicates.hpp"
#include "product/notifications/area.hpp"

namespace brixel::product::notifications {

// A push address lets whoever holds it send to the device: only its owner reads it or removes
// it. New subscriptions come through register_push_subscription, which checks the address.
void add_policies(api::PolicySet& all) {
  api::Policy subscriptions = api::predicates::table_policy("push_subscriptions");
  subscriptions.select = "{t}.user_id = :uid";
  subscriptions.delete_using = "{t}.user_id = :uid";
  all.add(subscriptions);
}

}  // namespace brixel::product::notifications
