#include "api/predicates.hpp"
#include "brixel/holidays/holidays.hpp"
#include "brixel/permissions/permissions.hpp"
#include "product/accounts/area.hpp"

namespace brixel::product::accounts {

namespace {

using namespace api::predicates;
using api::Policy;

// Pay and employment data stays with the person, the admins and poliers with view_wages.
std::map<std::string, std::string> profile_masks() {
  std::map<std::string, std::string> masks;
  for (const char* column : {"hourly_rate", "billing_rate", "daily_hours", "work_days", "balance_start_date"})
    masks[column] = masked(column, "{t}.id = :uid OR :wages = 1");
  // The device's push address is the person's own; the server sends the messages.
  masks["push_token"] = masked("push_token", "{t}.id = :uid");
  return masks;
}

// Settings the app offers as choices or ranges hold on every write path.
std::vector<api::RowGuard> organization_guards() {
  std::string states;
  for (const auto& state : holidays::BUNDESLAENDER)
    states += std::string(states.empty() ? "" : ", ") + "'" + std::string(state.code) + "'";
  api::RowGuard bundesland;
  bundesland.predicate = "{t}.bundesland IS NULL OR {t}.bundesland = '' OR {t}.bundesland IN (" + states + ")";
  bundesland.message = "Dieses Bundesland gibt es nicht.";
  api::RowGuard vacation;
  vacation.predicate = "{t}.vacation_days_per_year IS NULL OR {t}.vacation_days_per_year BETWEEN 0 AND 365";
  vacation.message = "Urlaubstage pro Jahr: bitte eine Zahl von 0 bis 365.";
  for (auto* guard : {&bundesland, &vacation}) {
    guard->status = 400;
    guard->code = "23514";
    guard->before = false;
  }
  return {bundesland, vacation};
}

}  // namespace

void add_policies(api::PolicySet& all) {
  const std::set<std::string> org_settings = {
      "name", "address", "zip", "city", "phone", "email", "ceo", "logo_path", "mfa_only_operations",
      "bundesland", "trades", "enabled_modules", "polier_permissions", "member_permissions",
      "role_labels", "vacation_days_per_year", "vacation_accrual_enabled", "team_hours_visible",
      "werkstatt_enabled", "rounding_minutes", "pause_rounding_minutes",
      "taetigkeit_enabled", "month_lock_enabled", "balance_start_date", "kolonne_enabled",
      "reminder_templates", "daily_hours", "loehne_absence_valuation", "stunden_categories_enabled",
      "work_days", "soka_bau_pct", "time_tracking_roles", "warning_budget_pct", "alert_budget_pct",
      "warning_overtime_hours", "alert_overtime_hours", "wood_quality_classes",
      "aufmass_deduction_rules", "datev_config", "integration_config", "document_categories",
      "merge_permission_level"};
  // werkstatt_name changes only through rename_workshop, which carries it to the entries.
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
  organizations.guards = organization_guards();
  // The accounting key goes to those who use the integration; the invite code to those who invite.
  organizations.masks = {{"integration_config", masked("integration_config", ":integration = 1")},
                         {"invite_code", masked("invite_code", ":team = 1")}};
  all.add(organizations);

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
  // Cut-off dates of the hour accounts are the admins' alone.
  std::set<std::string> team_data = employee_data;
  team_data.erase("balance_start_date");
  profiles.updates = {{"{t}.id = :uid", own_profile},
                      {in_org + " AND " + is_admin, employee_data},
                      {team_colleague, team_data}};
  profiles.update_check = "{t}.id = :uid OR " + in_org;
  profiles.masks = profile_masks();
  all.add(profiles);

  Policy visible = profiles;
  visible.name = "profiles_sichtbar";
  visible.writable = false;
  visible.updates.clear();
  visible.update_check.reset();
  all.add(visible);
}

}  // namespace brixel::product::accounts
