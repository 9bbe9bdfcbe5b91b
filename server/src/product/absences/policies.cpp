#include "api/predicates.hpp"
#include "product/absences/area.hpp"

namespace brixel::product::absences {

namespace {

using namespace api::predicates;
using api::Policy;
using api::ServerColumn;
using Source = ServerColumn::Source;

const std::string own = "{t}.user_id = :uid";
// Everyone sees the team when the organisation says so.
const std::string team_visible =
    "EXISTS (SELECT 1 FROM organizations team_org WHERE team_org.id = {t}.organization_id AND "
    "team_org.team_hours_visible = true)";
// The absent person belongs to the row's organisation.
const std::string person_in_org =
    "EXISTS (SELECT 1 FROM profiles absent WHERE absent.id = {t}.user_id AND absent.organization_id = "
    "{t}.organization_id)";
// Who reads what an absence is: the person, admins, poliers and operators.
const std::string sees_kind = "(" + own + " OR " + is_manager + ")";

// Admins, poliers and operators decide requests; for everyone else a write makes one.
bool decides(const api::Caller& caller) { return caller.is_admin || caller.role == "polier"; }

// A request and its decision: members always write a request, whatever they send; who
// decided and when follows a decision.
std::vector<ServerColumn> approval_columns(const std::set<std::string>& quiet) {
  const std::set<std::string> decided = {"genehmigt", "abgelehnt"};
  return {
      {.column = "approval_status", .source = Source::fixed, .quiet = quiet, .value = "beantragt", .exempt = decides},
      {.column = "approval_note", .source = Source::fixed, .quiet = quiet, .exempt = decides},
      {.column = "decided_by", .source = Source::caller, .follows = "approval_status", .follows_values = decided},
      {.column = "decided_at", .source = Source::now, .follows = "approval_status", .follows_values = decided},
  };
}

}  // namespace

void add_policies(api::PolicySet& all) {
  Policy absences = table_policy("absences");
  absences.select = in_org + " AND (" + own + " OR " + is_manager + " OR " + team_visible + ")";
  // What an absence is stays with those who may see it; a note such as "Grippe", or a
  // planned vacation, would tell it as well.
  absences.masks = {{"type", "CASE WHEN " + sees_kind + " THEN {t}.type ELSE 'Abwesend' END"},
                    {"status", "CASE WHEN " + sees_kind + " THEN {t}.status ELSE 'genommen' END"},
                    {"note", "CASE WHEN " + sees_kind + " THEN {t}.note ELSE '' END"},
                    {"approval_note", masked("approval_note", sees_kind)}};

  const std::string own_or_managed = in_org + " AND (" + own + " OR " + is_manager + ")";
  absences.insert_check = own_or_managed + " AND " + person_in_org;
  const std::set<std::string> own_columns = {"type", "from_date", "to_date", "hours", "status", "note", "deleted_at"};
  std::set<std::string> managed_columns = own_columns;
  managed_columns.insert({"user_id", "approval_status", "approval_note"});
  absences.updates = {{in_org + " AND " + own, own_columns}, {in_org + " AND " + is_manager, managed_columns}};
  absences.update_check = own_or_managed + " AND " + person_in_org;
  // Removing for good is the trash's business, for admins.
  absences.delete_using = in_org + " AND " + is_admin;
  api::RowGuard lock;
  lock.predicate = month_open("from_date", "to_date");
  lock.message =
      "Dieser Monat wurde abgeschlossen – Abwesenheiten sind nicht mehr änderbar. Bitte wende dich an den Chef.";
  absences.guards = {lock};

  // Deleting and restoring are no edits of the request.
  const std::set<std::string> no_edit = {"deleted_at"};
  absences.server_columns.insert = {{"created_by", Source::caller},
                                    {"created_at", Source::now},
                                    {"updated_at", Source::now},
                                    {"deleted_by", Source::caller, "deleted_at"}};
  absences.server_columns.update = {{"updated_at", Source::now}, {"deleted_by", Source::caller, "deleted_at"}};
  for (auto* list : {&absences.server_columns.insert, &absences.server_columns.update})
    for (auto& column : approval_columns(no_edit)) list->push_back(column);
  all.add(absences);

  // The view reads exactly what the table reads; writes go to the table.
  Policy visible = absences;
  visible.name = "absences_sichtbar";
  visible.writable = false;
  all.add(visible);
}

}  // namespace brixel::product::absences
