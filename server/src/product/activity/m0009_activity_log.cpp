/*
 * Builds migration 9, which creates the activity log table with its columns, defaults and one
 * index.
 */
#include "product/activity/area.hpp"

namespace brixel::product::activity {

using namespace schema;

// Insert-only; a project's entries keep its name after the project is gone.
Migration activity_log() {
  using T = Type;
  Table log{"activity_log",
            {col("id", T::uuid).required().random_id(),
             col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
             col("user_id", T::uuid).required().relates("profiles"),
             col("user_name", T::text).required().def("''"),
             col("project_id", T::uuid),
             col("project_name", T::text).required().def("''"),
             col("event_type", T::text).required(),
             col("metadata", T::json).required().def("'{}'"),
             col("created_at", T::timestamptz).required().now()}};
  // One composite index serves lookups by organisation and, within it, by created_at.
  log.indexes = {{"organization_id", "created_at"}};
  // Version 9 must be unique across all areas, because product.cpp throws on a repeated version.
  return {9, "activity_log", {log}};
}

}  // namespace brixel::product::activity
