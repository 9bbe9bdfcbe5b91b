#include "api/predicates.hpp"
#include "product/projects/area.hpp"
#include "product/time/area.hpp"

namespace brixel::product::time {

using namespace api::predicates;
using api::Policy;
using api::ServerColumn;
using Source = ServerColumn::Source;

namespace {

// Team hours visible to everybody: members then write colleagues' entries too.
const std::string team_hours_visible =
    "EXISTS (SELECT 1 FROM organizations team_org WHERE team_org.id = :org AND team_org.team_hours_visible = TRUE)";
// Whose hours the caller writes: the own, as admin or polier everybody's, members colleagues'
// only while team hours are visible.
const std::string may_write_person =
    in_org + " AND ({t}.user_id = :uid OR " + is_manager + " OR " + team_hours_visible + ")";
// The person is a member or guest worker of the entry's organisation.
const std::string person_in_org =
    "(EXISTS (SELECT 1 FROM profiles entry_person WHERE entry_person.id = {t}.user_id AND "
    "entry_person.organization_id = {t}.organization_id) OR EXISTS (SELECT 1 FROM org_guest_workers entry_guest "
    "WHERE entry_guest.id = {t}.user_id AND entry_guest.organization_id = {t}.organization_id))";
const std::string valid_entry = may_write_person + " AND " + person_in_org + " AND " +
                                in_same_org("project_id", "projects") + " AND " +
                                in_same_org("category_id", "stunden_categories");

Policy build_entries_policy() {
  const std::set<std::string> entry_columns = {
      "user_id", "project_id", "date", "from_time", "to_time", "pause_min", "site", "note",
      "taetigkeit", "category_id", "rapport", "machine_entries", "deleted_at", "invoice_id"};
  Policy entries = table_policy("time_entries");
  entries.select = in_org;
  entries.insert_check = valid_entry;
  // Old and new row both: moving an entry to another person needs rights over both.
  entries.updates = {{may_write_person, entry_columns}};
  entries.update_check = valid_entry;
  entries.delete_using = may_write_person;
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
  // A closed month holds the row before (update, delete, restore) and after (insert, move).
  entries.guards = {{.predicate = month_open("date", "date"), .message = std::string(texte::MONAT_ABGESCHLOSSEN)},
                    {.predicate = "{t}.invoice_id IS NULL",
                     .message = std::string(texte::ABGERECHNET),
                     .after = false,
                     .free_columns = {"invoice_id"}}};
  return entries;
}

}  // namespace

const api::Policy& entries_policy() {
  static const Policy policy = build_entries_policy();
  return policy;
}

void add_policies(api::PolicySet& all) {
  Policy closures = table_policy("month_closures");
  closures.select = in_org;
  // Written only by close_month and reopen_month.
  all.add(closures);

  all.add(entries_policy());

  // The change log is append-only; the one update is detaching a row from its entry.
  Policy changes = table_policy("time_entry_changes");
  changes.select = in_org;
  changes.insert_check = in_org + " AND " + in_same_org("entry_id", "time_entries");
  changes.updates = {{in_org, {"entry_id"}}};
  changes.update_check = in_org + " AND {t}.entry_id IS NULL";
  changes.server_columns.insert = {{"changed_by", Source::caller}, {"created_at", Source::now}};
  all.add(changes);

  const std::string managed = in_org + " AND " + is_manager;
  const std::vector<ServerColumn> stamped = {{"created_by", Source::caller}, {"created_at", Source::now}};

  // Hour categories belong to the settings; they are switched off, never deleted.
  Policy categories = table_policy("stunden_categories");
  categories.select = in_org;
  categories.insert_check = in_org + " AND (" + is_admin + " OR :settings = 1)";
  categories.updates = {{in_org + " AND (" + is_admin + " OR :settings = 1)", {"name", "color", "position", "is_active"}}};
  categories.update_check = in_org;
  categories.server_columns.insert = stamped;
  all.add(categories);

  // A worker creates a report category on the spot; the office tidies them.
  Policy rapport = table_policy("rapport_categories");
  rapport.select = in_org + " AND " + projects::project_visible("project_id");
  rapport.insert_check = in_org + " AND " + in_same_org("project_id", "projects");
  rapport.updates = {{managed, {"name", "color", "position"}}};
  rapport.update_check = in_org;
  rapport.delete_using = managed;
  rapport.server_columns.insert = stamped;
  all.add(rapport);

  Policy reports = table_policy("project_status_reports");
  reports.select = in_org + " AND " + projects::project_visible("project_id");
  reports.insert_check = in_org + " AND " + in_same_org("project_id", "projects");
  reports.server_columns.insert = stamped;
  all.add(reports);

  Policy machines = table_policy("org_machines");
  machines.select = in_org;
  machines.insert_check = managed;
  machines.updates = {{managed, {"name", "options", "operating_hours", "maintenance_intervals", "is_active", "position"}}};
  machines.update_check = in_org;
  machines.server_columns.insert = stamped;
  all.add(machines);

  // Guest workers are deactivated, never deleted; their pay is read like a colleague's.
  Policy guests = table_policy("org_guest_workers");
  guests.select = in_org;
  guests.insert_check = managed + " AND ({t}.hourly_rate IS NULL OR :wages = 1)";
  guests.updates = {{managed, {"name", "job_title", "category", "personalnummer", "note", "is_active"}},
                    {managed + " AND :wages = 1", {"hourly_rate"}}};
  guests.update_check = in_org;
  guests.masks = {{"hourly_rate", masked("hourly_rate", ":wages = 1")}};
  guests.server_columns.insert = stamped;
  all.add(guests);
}

}  // namespace brixel::product::time
