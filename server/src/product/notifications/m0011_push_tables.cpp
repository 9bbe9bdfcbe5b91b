#include "product/notifications/area.hpp"

namespace brixel::product::notifications {

using namespace schema;

// One subscription per device (its endpoint); the outbox holds one message per device until
// the delivery worker has posted it. The outbox has no policy: the API cannot reach it.
Migration push_tables() {
  using T = Type;
  Table subscriptions{"push_subscriptions",
                      {col("id", T::uuid).required().random_id(),
                       col("user_id", T::uuid).required().ref("auth_users", "CASCADE"),
                       col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                       col("endpoint", T::text).required(),
                       col("p256dh", T::text).required(),
                       col("auth", T::text).required(),
                       col("created_at", T::timestamptz).required().now()}};
  subscriptions.uniques = {{"endpoint"}};
  subscriptions.indexes = {{"organization_id", "user_id"}};

  Table outbox{"push_outbox",
               {col("id", T::uuid).required().random_id(),
                col("subscription_id", T::uuid).required().ref("push_subscriptions", "CASCADE"),
                col("payload", T::text).required(),
                col("attempts", T::integer).required().def("0"),
                col("next_attempt_at", T::timestamptz).required().now(),
                col("claimed_by", T::text),
                col("claimed_until", T::timestamptz),
                col("created_at", T::timestamptz).required().now()}};
  outbox.indexes = {{"next_attempt_at"}, {"subscription_id"}};
  return {11, "push_tables", {subscriptions, outbox}};
}

}  // namespace brixel::product::notifications
