#include "product/trash/area.hpp"

namespace brixel::product::trash {

using namespace schema;

// Stored objects of rows removed for good, written in the removing transaction and removed
// from the object store after it committed. No policy: only the server reads it.
Migration storage_removals() {
  using T = Type;
  Table removals{"storage_removals",
                 {col("id", T::uuid).required().random_id(),
                  col("bucket", T::text).required(),
                  col("object_key", T::text).required(),
                  col("created_at", T::timestamptz).required().now()}};
  return {13, "storage_removals", {removals}};
}

}  // namespace brixel::product::trash
