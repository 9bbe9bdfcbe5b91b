#include "product/files/area.hpp"

namespace brixel::product::files {

using namespace schema;

// `_changes` is written by the row triggers of every table (feed/triggers.cpp) and read by
// the change feed after each commit; it has no policy, so the API cannot reach it.
// `storage_used_bytes` is the organisation's object store usage, counted by the server.
Migration changes_and_storage() {
  using T = Type;
  Table changes{"_changes",
                {col("id", T::integer).required(),
                 col("table_name", T::text).required(),
                 col("type", T::text).required(),
                 col("new_row", T::json),
                 col("old_row", T::json),
                 col("committed_at", T::timestamptz).required().now()}};
  changes.checks = {{"_changes_type_check", "type IN ('INSERT', 'UPDATE', 'DELETE')"}};

  return {3,
          "changes_and_storage",
          {changes, AddColumn{"organizations", col("storage_used_bytes", T::number).required().def("0")}}};
}

}  // namespace brixel::product::files
