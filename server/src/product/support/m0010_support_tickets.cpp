#include "product/support/area.hpp"

namespace brixel::product::support {

using namespace schema;

// Reached only through the support procedures (no policy). The operator answers in
// `admin_reply` and moves `status` on.
Migration support_tickets() {
  using T = Type;
  Table tickets{"support_tickets",
                {col("id", T::uuid).required().random_id(),
                 col("user_id", T::uuid).required().ref("auth_users", "CASCADE"),
                 col("organization_id", T::uuid).ref("organizations", "SET NULL"),
                 col("subject", T::text).required(),
                 col("message", T::text).required(),
                 col("status", T::text).required().def("'neu'"),
                 col("admin_reply", T::text).required().def("''"),
                 col("created_at", T::timestamptz).required().now()}};
  tickets.checks = {{"support_tickets_status_check", "status IN ('neu', 'gelesen', 'beantwortet')"}};
  tickets.indexes = {{"user_id", "created_at"}};
  return {10, "support_tickets", {tickets}};
}

}  // namespace brixel::product::support
