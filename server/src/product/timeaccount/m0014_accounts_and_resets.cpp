/*
 * Builds schema migration 14, accounts_and_resets: a table of per-person balance adjustments, a
 * table recording data resets, and deleted_at and deleted_by columns on project_status_reports.
 * Adjustments are soft-deleted through deleted_at and are limited by checks to three types and a
 * non-zero delta. Each check carries a German message. Resets store their scope, counts and
 * affected rows as required JSON and record an optional undo time and person.
 */
#include "product/timeaccount/area.hpp"

namespace brixel::product::timeaccount {

using namespace schema;

Migration accounts_and_resets() {
  using T = Type;
  Table adjustments{"balance_adjustments",
                    {col("id", T::uuid).required().random_id(),
                     col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                     col("user_id", T::uuid).required().ref("profiles", "CASCADE"),
                     col("type", T::text).required(),
                     col("delta", T::number).required(),
                     col("reason", T::text).required().def("''"),
                     col("adjusted_by", T::uuid),
                     col("adjusted_at", T::timestamptz).required().now(),
                     col("created_at", T::timestamptz).required().now(),
                     col("deleted_at", T::timestamptz),
                     col("deleted_by", T::uuid)}};
  // The third string of each check is the message that goes with it; for example, a delta of 0 is
  // refused with the prompt for a non-zero value.
  adjustments.checks = {
      {"balance_adjustments_type_check", "type IN ('overtime', 'vacation', 'sick')", "Unbekannte Art der Korrektur."},
      {"balance_adjustments_delta_check", "delta <> 0",
       "Bitte einen Wert ungleich Null eingeben (z.B. 35 oder -3,5)."}};
  adjustments.indexes = {{"organization_id", "user_id"}};

  Table resets{"data_resets",
               {col("id", T::uuid).required().random_id(),
                col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                col("performed_by", T::uuid),
                col("performed_at", T::timestamptz).required().now(),
                col("cutoff_date", T::date).required(),
                col("scope", T::json).required(),
                col("counts", T::json).required(),
                col("affected", T::json).required(),
                col("undone_at", T::timestamptz),
                col("undone_by", T::uuid)}};
  // Indexed on organisation and performed_at, so an organisation's resets can be found and ordered
  // by time.
  resets.indexes = {{"organization_id", "performed_at"}};

  // Status reports take part in the reset's trash like the other scopes.
  return {14,
          "accounts_and_resets",
          {adjustments, resets, AddColumn{"project_status_reports", col("deleted_at", T::timestamptz)},
           AddColumn{"project_status_reports", col("deleted_by", T::uuid)}}};
}

}  // namespace brixel::product::timeaccount
