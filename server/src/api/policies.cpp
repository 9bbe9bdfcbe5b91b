#include <unordered_map>

#include "api/policy.hpp"
#include "brixel/permissions/permissions.hpp"

namespace brixel::api {

namespace {

const std::string in_org = "{t}.organization_id = :org";
// Platform operators count as admins everywhere.
const std::string is_admin = ":admin = 1";
const std::string is_manager = "(:admin = 1 OR :role = 'polier')";

// A column read as NULL unless `condition` holds.
std::string masked(const std::string& column, const std::string& condition) {
  return "CASE WHEN " + condition + " THEN {t}." + column + " END";
}

// Pay and employment data stays with the person, the admins and poliers with view_wages.
std::map<std::string, std::string> profile_masks() {
  std::map<std::string, std::string> masks;
  for (const char* column : {"hourly_rate", "billing_rate", "daily_hours", "work_days", "balance_start_date"})
    masks[column] = masked(column, "{t}.id = :uid OR :wages = 1");
  // The device's push address is the person's own; the server sends the messages.
  masks["push_token"] = masked("push_token", "{t}.id = :uid");
  return masks;
}

Policy table_policy(const std::string& table) {
  Policy policy;
  policy.name = table;
  policy.source_table = table;
  return policy;
}

std::vector<Policy> build() {
  std::vector<Policy> all;

  const std::set<std::string> org_settings = {
      "name", "address", "zip", "city", "phone", "email", "ceo", "logo_path", "mfa_only_operations",
      "bundesland", "trades", "enabled_modules", "polier_permissions", "member_permissions",
      "role_labels", "vacation_days_per_year", "vacation_accrual_enabled", "team_hours_visible",
      "werkstatt_enabled", "werkstatt_name", "rounding_minutes", "pause_rounding_minutes",
      "taetigkeit_enabled", "month_lock_enabled", "balance_start_date", "kolonne_enabled",
      "reminder_templates", "daily_hours", "loehne_absence_valuation", "stunden_categories_enabled",
      "work_days", "soka_bau_pct", "time_tracking_roles", "warning_budget_pct", "alert_budget_pct",
      "warning_overtime_hours", "alert_overtime_hours", "wood_quality_classes",
      "aufmass_deduction_rules", "datev_config", "integration_config", "document_categories",
      "merge_permission_level"};
  // Owner-only columns; poliers with manage_settings may switch modules and wood classes.
  std::set<std::string> admin_settings = org_settings;
  for (auto column : permissions::OWNER_ONLY_COLUMNS) admin_settings.erase(std::string(column));
  std::set<std::string> polier_settings;
  for (auto column : permissions::POLIER_SETTINGS_COLUMNS) polier_settings.emplace(column);
  Policy organizations = table_policy("organizations");
  organizations.select = "{t}.id = :org";
  organizations.updates = {{"{t}.id = :org AND :owner = 1 AND " + is_admin, org_settings},
                           {"{t}.id = :org AND " + is_admin, admin_settings},
                           {"{t}.id = :org AND :settings = 1", polier_settings}};
  organizations.update_check = "{t}.id = :org";
  // The accounting key goes to those who use the integration; the invite code to those who invite.
  organizations.masks = {{"integration_config", masked("integration_config", ":integration = 1")},
                         {"invite_code", masked("invite_code", ":team = 1")}};
  all.push_back(organizations);

  const std::set<std::string> own_profile = {
      "name", "job_title", "birthday", "default_start_time", "default_end_time",
      "default_break_minutes", "agb_accepted_at", "privacy_accepted_at", "push_token"};
  const std::set<std::string> employee_data = {
      "name", "job_title", "birthday", "hourly_rate", "billing_rate", "daily_hours", "work_days",
      "balance_start_date", "personalnummer"};
  Policy profiles = table_policy("profiles");
  profiles.select = "{t}.id = :uid OR " + in_org;
  // Poliers with manage_team keep the employee data of colleagues who are neither admins nor
  // operators; their own pay stays with the admins.
  const std::string team_colleague =
      in_org + " AND :team = 1 AND {t}.id <> :uid AND {t}.role <> 'admin' AND {t}.is_superadmin = false";
  profiles.updates = {{"{t}.id = :uid", own_profile},
                      {in_org + " AND " + is_admin, employee_data},
                      {team_colleague, employee_data}};
  profiles.update_check = "{t}.id = :uid OR " + in_org;
  profiles.masks = profile_masks();
  all.push_back(profiles);

  Policy visible = profiles;
  visible.name = "profiles_sichtbar";
  visible.writable = false;
  visible.updates.clear();
  visible.update_check.reset();
  all.push_back(visible);

  using Source = ServerColumn::Source;
  Policy closures = table_policy("month_closures");
  closures.select = in_org;
  closures.insert_check = in_org + " AND " + is_admin;
  // Closing a month that is already closed (an upsert) changes nothing of it.
  closures.updates = {{in_org + " AND " + is_admin, {}}};
  closures.update_check = in_org;
  closures.delete_using = in_org + " AND " + is_admin;
  closures.server_columns.insert = {{"locked_by", Source::caller}, {"locked_at", Source::now}};
  all.push_back(closures);

  const std::set<std::string> entry_columns = {
      "user_id", "project_id", "date", "from_time", "to_time", "pause_min", "site", "note",
      "taetigkeit", "category_id", "rapport", "machine_entries", "deleted_at", "invoice_id"};
  const std::string own_or_managed =
      in_org + " AND ({t}.user_id = :uid OR {t}.created_by = :uid OR " + is_manager + ")";
  // Members write only their own hours; foremen and admins also those of others.
  const std::string for_self_or_managed = in_org + " AND ({t}.user_id = :uid OR " + is_manager + ")";
  Policy entries = table_policy("time_entries");
  entries.select = in_org;
  entries.insert_check = for_self_or_managed;
  entries.updates = {{own_or_managed, entry_columns}};
  entries.update_check = for_self_or_managed;
  entries.delete_using = own_or_managed;
  // Who wrote, changed and deleted an entry, and when, is the server's to say. A replacement
  // row of an edited day sheet arrives marked as changed; deleting, restoring and invoicing
  // are no changes of the entry.
  const std::set<std::string> no_change = {"deleted_at", "invoice_id"};
  entries.server_columns.insert = {{"created_by", Source::caller},
                                   {"created_at", Source::now},
                                   {"modified_by", Source::caller, "", true},
                                   {"modified_at", Source::now, "", true},
                                   {"deleted_by", Source::caller, "deleted_at"}};
  entries.server_columns.update = {{"modified_by", Source::caller, "", false, no_change},
                                   {"modified_at", Source::now, "", false, no_change},
                                   {"deleted_by", Source::caller, "deleted_at"}};
  all.push_back(entries);

  // The change log is append-only; the one update is detaching a row from its entry.
  Policy changes = table_policy("time_entry_changes");
  changes.select = in_org;
  changes.insert_check = in_org;
  changes.updates = {{in_org, {"entry_id"}}};
  changes.update_check = in_org + " AND {t}.entry_id IS NULL";
  changes.server_columns.insert = {{"changed_by", Source::caller}, {"created_at", Source::now}};
  all.push_back(changes);

  return all;
}

}  // namespace

const Policy* find_policy(std::string_view name) {
  static const std::unordered_map<std::string, Policy> policies = [] {
    std::unordered_map<std::string, Policy> map;
    for (auto& policy : build()) map.emplace(policy.name, policy);
    return map;
  }();
  auto found = policies.find(std::string(name));
  return found == policies.end() ? nullptr : &found->second;
}

std::vector<const Policy*> all_policies() {
  std::vector<const Policy*> all;
  for (const auto& policy : build()) all.push_back(find_policy(policy.name));
  return all;
}

}  // namespace brixel::api
