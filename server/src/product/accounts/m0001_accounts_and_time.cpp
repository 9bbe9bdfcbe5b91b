/*
 * Declares migration 1, which creates the user, organisation, profile, month-closure, time-entry
 * and time-entry-change tables through the schema column builder. Each col() chain sets type,
 * required, default, generated id or timestamp, and foreign key with its delete action. def()
 * takes SQL text, hence quoted literals such as "'{}'". Uniques, indexes and checks are set on
 * each Table afterwards. Profiles share their id with auth users, and the other product tables
 * hang off an organisation.
 */
#include "product/accounts/area.hpp"

namespace brixel::product::accounts {

using namespace schema;

Migration accounts_and_time() {
  using T = Type;
  // raw_user_meta_data defaults to an empty JSON object, while encrypted_password and
  // email_confirmed_at may stay NULL.
  Table users{"auth_users",
              {col("id", T::uuid).required().random_id(),
               col("email", T::text).required(),
               col("encrypted_password", T::text),
               col("email_confirmed_at", T::timestamptz),
               col("raw_user_meta_data", T::json).required().def("'{}'"),
               col("last_sign_in_at", T::timestamptz),
               col("created_at", T::timestamptz).required().now(),
               col("updated_at", T::timestamptz).required().now()}};
  // At most one account per stored e-mail value.
  users.uniques = {{"email"}};

  // Columns with def() get that value on insert, e.g. a new organisation starts with 30 vacation
  // days and 15 rounding minutes; columns without one stay NULL.
  Table organizations{
      "organizations",
      {col("id", T::uuid).required().random_id(),
       col("name", T::text).required(),
       col("owner_id", T::uuid),
       col("invite_code", T::text).required(),
       col("registration_trade", T::text),
       col("address", T::text), col("zip", T::text), col("city", T::text),
       col("phone", T::text), col("email", T::text), col("ceo", T::text),
       col("logo_path", T::text),
       col("mfa_only_operations", T::boolean).required().def("false"),
       col("bundesland", T::text),
       col("trades", T::text_array),
       col("enabled_modules", T::json), col("polier_permissions", T::json),
       col("member_permissions", T::json), col("role_labels", T::json),
       col("vacation_days_per_year", T::number).def("30"),
       col("vacation_accrual_enabled", T::boolean).def("false"),
       col("team_hours_visible", T::boolean).def("false"),
       col("werkstatt_enabled", T::boolean),
       col("werkstatt_name", T::text).def("'Werkstatt'"),
       col("rounding_minutes", T::integer).def("15"),
       col("pause_rounding_minutes", T::integer).def("5"),
       col("taetigkeit_enabled", T::boolean),
       col("month_lock_enabled", T::boolean).def("false"),
       col("balance_start_date", T::date),
       col("kolonne_enabled", T::boolean),
       col("reminder_templates", T::text_array),
       col("daily_hours", T::number).def("8"),
       col("loehne_absence_valuation", T::json),
       col("stunden_categories_enabled", T::boolean),
       col("work_days", T::json),
       col("soka_bau_pct", T::number),
       col("time_tracking_roles", T::json),
       col("warning_budget_pct", T::number).def("70"),
       col("alert_budget_pct", T::number).def("90"),
       col("warning_overtime_hours", T::number).def("10"),
       col("alert_overtime_hours", T::number).def("20"),
       col("wood_quality_classes", T::json),
       col("aufmass_deduction_rules", T::json),
       col("datev_config", T::json), col("integration_config", T::json),
       col("document_categories", T::json),
       col("merge_permission_level", T::text).def("'admin'"),
       col("created_at", T::timestamptz).required().now()}};
  // Backs free_invite_code against a code taken between its check and the insert, and lets
  // join_org_as_member's lookup find at most one organisation.
  organizations.uniques = {{"invite_code"}};

  // Deleting the account deletes its profile (CASCADE). Deleting an organisation sets
  // organization_id to NULL, which leaves the person free to pass require_without_organization and
  // join again.
  Table profiles{
      "profiles",
      {col("id", T::uuid).required().ref("auth_users", "CASCADE"),
       col("organization_id", T::uuid).ref("organizations", "SET NULL"),
       col("name", T::text).required().def("''"),
       col("job_title", T::text),
       col("role", T::text).required().def("'member'"),
       col("is_superadmin", T::boolean).required().def("false"),
       col("password_weak_since", T::timestamptz),
       col("birthday", T::date),
       col("agb_accepted_at", T::timestamptz), col("privacy_accepted_at", T::timestamptz),
       col("default_start_time", T::text), col("default_end_time", T::text),
       col("default_break_minutes", T::integer),
       col("hourly_rate", T::number), col("billing_rate", T::number),
       col("daily_hours", T::number), col("work_days", T::json),
       col("balance_start_date", T::date),
       col("personalnummer", T::text),
       col("push_token", T::text),
       col("created_at", T::timestamptz).required().now()}};
  // The only roles a profile may hold; join writes 'admin' or 'member', and a profile without a
  // role gets 'member'.
  profiles.checks = {{"profiles_role_check", "role IN ('admin', 'polier', 'member')"}};
  // Serves per-organisation lookups such as counting a business's admins.
  profiles.indexes = {{"organization_id"}};

  // One row per organisation, person, year and month, by the unique below; a month outside 1 to 12
  // is refused by the check.
  Table closures{"month_closures",
                 {col("id", T::uuid).required().random_id(),
                  col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                  col("user_id", T::uuid).required().relates("profiles"),
                  col("year", T::integer).required(),
                  col("month", T::integer).required(),
                  col("locked_by", T::uuid),
                  col("locked_at", T::timestamptz).required().now()}};
  closures.uniques = {{"organization_id", "user_id", "year", "month"}};
  closures.checks = {{"month_closures_month_check", "month BETWEEN 1 AND 12"}};

  // Times are text, and site, note and taetigkeit default to an empty string rather than NULL;
  // project, category and invoice links are nullable.
  Table entries{"time_entries",
                {col("id", T::uuid).required().random_id(),
                 col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                 col("user_id", T::uuid).required().relates("profiles"),
                 col("project_id", T::uuid),
                 col("date", T::date).required(),
                 col("from_time", T::text).required(),
                 col("to_time", T::text).required(),
                 col("pause_min", T::integer).required().def("0"),
                 col("site", T::text).required().def("''"),
                 col("note", T::text).required().def("''"),
                 col("taetigkeit", T::text).required().def("''"),
                 col("category_id", T::uuid),
                 col("rapport", T::json),
                 col("machine_entries", T::json),
                 col("created_by", T::uuid),
                 col("created_at", T::timestamptz).required().now(),
                 col("modified_by", T::uuid), col("modified_at", T::timestamptz),
                 col("deleted_at", T::timestamptz), col("deleted_by", T::uuid),
                 col("invoice_id", T::uuid)}};
  // Two composite indexes: by organisation and date, and by organisation, person and date.
  entries.indexes = {{"organization_id", "date"}, {"organization_id", "user_id", "date"}};

  // entry_id is set to NULL when its entry is deleted, so a change record outlives the entry and
  // keeps organisation, person and date; old_values and new_values default to an empty JSON
  // object.
  Table changes{"time_entry_changes",
                {col("id", T::uuid).required().random_id(),
                 col("entry_id", T::uuid).ref("time_entries", "SET NULL"),
                 col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                 col("changed_by", T::uuid),
                 col("date", T::date),
                 col("user_id", T::uuid),
                 col("old_values", T::json).required().def("'{}'"),
                 col("new_values", T::json).required().def("'{}'"),
                 col("created_at", T::timestamptz).required().now()}};
  changes.indexes = {{"organization_id", "user_id", "date"}, {"entry_id"}};

  // Version 1; the list puts each referenced table before any table that references it, starting
  // with auth_users.
  return {1, "accounts_and_time", {users, organizations, profiles, closures, entries, changes}};
}

}  // namespace brixel::product::accounts
