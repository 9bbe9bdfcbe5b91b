/*
 * Builds the row-level access policies of the project area's tables as SQL predicate strings.
 * `{t}` stands for the row being checked, and `:name` for per-call parameters such as uid and
 * right flags compared with 1. Each Policy sets a read filter, an insert check, update rules that
 * each pair a condition with the columns it may change, an update check, a delete rule and the
 * columns the server fills. Shared fragments carry the draft rule (project_rows, and
 * project_visible for child rows) and the only_own_projects narrowing (own_project, own_parent) to
 * every table. add_policies registers everything in one PolicySet.
 */
#include "api/predicates.hpp"
#include "product/projects/area.hpp"

namespace brixel::product::projects {

namespace {

using namespace api::predicates;
using api::Policy;
using Source = api::ServerColumn::Source;

// only_own_projects narrows the edit rights to projects the caller created.
const std::string own_project = "(:only_own_projects = 0 OR {t}.created_by = :uid)";
// The same narrowing for rows that hang on a project: the creator of the parent project is checked
// through a correlated EXISTS on projects, aliased own_p.
const std::string own_parent =
    "(:only_own_projects = 0 OR EXISTS (SELECT 1 FROM projects own_p WHERE own_p.id = {t}.project_id AND "
    "own_p.created_by = :uid))";
// Used in the insert and update checks of every child table.
const std::string project_in_org = in_same_org("project_id", "projects");
// Drafts are the admins' alone: no other caller reads or writes them, nor the rows that hang
// on them, on any path.
const std::string project_rows = in_org + " AND ({t}.status <> 'entwurf' OR " + is_admin + ")";
// A child row is readable only when it is in the organisation and its project passes project_rows,
// so rows of a draft follow the draft.
const std::string child_rows = in_org + " AND " + project_visible("project_id");
// No folder is its own ancestor: walking up from the row's parent never reaches the row.
const std::string no_folder_cycle =
    "NOT EXISTS (WITH RECURSIVE up(id) AS (SELECT {t}.parent_id UNION SELECT f.parent_id FROM project_folders f "
    "JOIN up ON f.id = up.id WHERE f.parent_id IS NOT NULL) SELECT 1 FROM up WHERE up.id = {t}.id)";

// Who created a row and when is the server's to say; `deleted_by` follows `deleted_at`.
void stamp(Policy& policy, bool soft_delete) {
  // Every table stamped here gets created_by from the caller and created_at from now on insert.
  policy.server_columns.insert = {{"created_by", Source::caller}, {"created_at", Source::now}};
  if (!soft_delete) return;
  // With soft delete, deleted_by is filled from the caller together with deleted_at on insert as
  // well as on update. The update list is assigned here, not appended to, which is why templates
  // add updated_at afterwards.
  policy.server_columns.insert.push_back({"deleted_by", Source::caller, "deleted_at"});
  policy.server_columns.update = {{"deleted_by", Source::caller, "deleted_at"}};
}

// An ordered list of named colours of the organisation (tags, template categories), kept by
// admins and poliers.
Policy named_list(const std::string& table) {
  const std::string managed = in_org + " AND " + is_manager;
  Policy list = table_policy(table);
  list.select = in_org;
  list.insert_check = managed;
  list.updates = {{managed, {"name", "color", "position"}}};
  // The update check only keeps the row inside the organisation. Who may update is set by the
  // manager condition in `updates`.
  list.update_check = in_org;
  list.delete_using = managed;
  stamp(list, false);
  return list;
}

void add_projects(api::PolicySet& all) {
  // The ordinary edit set. It leaves out status, folder_id, deleted_at, the archive counters,
  // is_system_default and the stamped columns, which have their own rules or none.
  const std::set<std::string> fields = {
      "name", "address", "client", "client_phone", "client_email", "client_contact_id", "phase", "note",
      "progress", "budget", "billing_rate", "planned_hours", "area_m2", "gps_coordinates", "default_machines",
      "planned_start", "planned_end", "baseline_start", "baseline_end"};
  const std::set<std::string> archive = {"archived_at", "archived_photo_count", "archived_doc_count",
                                         "archived_storage_bytes"};
  std::set<std::string> everything = fields;
  everything.insert(archive.begin(), archive.end());
  everything.insert({"folder_id", "deleted_at"});
  const std::string& visible = project_rows;
  // Example: with_right("can_move_to_folder") gives project_rows + " AND :can_move_to_folder = 1
  // AND " + own_project.
  auto with_right = [&](const std::string& right) { return visible + " AND :" + right + " = 1 AND " + own_project; };

  // Each update rule grants its own column group. The last rule lets a caller who holds all four
  // rights change every column of `everything` under one condition.
  Policy projects = table_policy("projects");
  projects.select = visible;
  // No insert rule: projects come from create_project, status changes from set_project_status.
  projects.updates = {{with_right("can_edit_project"), fields},
                      {with_right("can_move_to_folder"), {"folder_id"}},
                      {with_right("can_delete_project"), {"deleted_at"}},
                      {with_right("can_archive_project"), archive},
                      {visible + " AND :can_edit_project = 1 AND :can_move_to_folder = 1 AND :can_delete_project = 1 "
                                "AND :can_archive_project = 1 AND " + own_project,
                       everything}};
  // The general pseudo-project is never deleted.
  projects.update_check = in_org + " AND NOT ({t}.is_system_default AND {t}.deleted_at IS NOT NULL) AND " +
                          in_same_org("folder_id", "project_folders");
  // Each contact column reads through `masked` unless the caller's right flag is 1. project_json
  // applies the same CONTACT_MASKS to its answers.
  for (const auto& mask : CONTACT_MASKS) {
    std::string column(mask.column);
    projects.masks[column] = masked(column, ":" + std::string(mask.right) + " = 1");
  }
  // updated_at is set to now on every update, and deleted_by follows deleted_at.
  projects.server_columns.update = {{"updated_at", Source::now}, {"deleted_by", Source::caller, "deleted_at"}};
  all.add(projects);
}

// To-dos, material, notes and wood: deleted for good when they leave the list. Notes belong
// to what `can_edit_project` covers; the other lists are written by everyone of the organisation.
void add_child_lists(api::PolicySet& all) {
  const std::string anyone = in_org;
  // The editor condition needs can_edit_project and, under only_own_projects, the parent's creator
  // to be the caller.
  const std::string editor = in_org + " AND :can_edit_project = 1 AND " + own_parent;
  struct List {
    const char* table;
    // A reference to anyone or editor, both of which live until the end of this function.
    const std::string& write;
    std::set<std::string> columns;
  };
  const List lists[] = {
      {"project_todos", anyone, {"text", "done"}},
      {"project_materials", anyone, {"title", "qty", "unit", "done", "location", "article_id", "milestone_id"}},
      {"project_notes", editor, {"text"}},
      {"project_wood_items", anyone,
       {"baumart", "sorte", "gueteklasse", "staerke_cm", "laenge_m", "stueckzahl", "festmeter", "note"}}};
  for (const auto& [table, write, columns] : lists) {
    Policy list = table_policy(table);
    list.select = child_rows;
    list.insert_check = write + " AND " + project_in_org;
    list.updates = {{write, columns}};
    list.update_check = in_org + " AND " + project_in_org;
    // delete_using is the write condition: these rows are deleted for good.
    list.delete_using = write;
    stamp(list, false);
    all.add(list);
  }
}

// Rows kept after deletion (soft delete only).
void add_soft_deleted(api::PolicySet& all) {
  // Hints need can_edit_hints and, under only_own_projects, the parent's creator.
  const std::string hint_right = in_org + " AND :can_edit_hints = 1 AND " + own_parent;
  struct Kept {
    const char* table;
    // Held by value because the milestone entry is a concatenation built in place.
    std::string write;
    std::set<std::string> columns;
  };
  const Kept kept[] = {
      {"project_hints", hint_right, {"text", "deleted_at"}},
      {"project_photos", in_org, {"storage_path", "file_size", "note", "folder_id", "deleted_at"}},
      {"project_protocol", in_org, {"type", "text", "resolved", "problem_status", "photos", "deleted_at"}},
      {"project_milestones", in_org + " AND " + is_manager,
       {"title", "type", "date", "done", "completed_at", "note", "deleted_at"}}};
  // No delete_using is set, so these rows leave only by setting deleted_at.
  for (const auto& [table, write, columns] : kept) {
    Policy policy = table_policy(table);
    policy.select = child_rows;
    policy.insert_check = write + " AND " + project_in_org;
    policy.updates = {{write, columns}};
    policy.update_check = in_org + " AND " + project_in_org;
    stamp(policy, true);
    all.add(policy);
  }
}

void add_hierarchy(api::PolicySet& all) {
  const std::string managed = in_org + " AND " + is_manager;

  Policy folders = table_policy("project_folders");
  folders.select = in_org;
  // A folder's parent must pass in_same_org and no_folder_cycle. The same check is reused on
  // update, so moving a folder is checked like creating one.
  folders.insert_check = managed + " AND " + in_same_org("parent_id", "project_folders") + " AND " + no_folder_cycle;
  folders.updates = {{managed, {"parent_id", "name", "position", "color"}}};
  folders.update_check = folders.insert_check;
  folders.delete_using = managed;
  stamp(folders, false);
  all.add(folders);

  all.add(named_list("project_tags"));

  const std::string tagging = in_org + " AND :can_assign_tags = 1 AND " + own_parent;
  // No update rule is set, so an assignment is only inserted or deleted. Only created_at is
  // stamped, since the table has no created_by.
  Policy assigned = table_policy("project_tag_assignments");
  assigned.select = child_rows;
  assigned.insert_check = tagging + " AND " + project_in_org + " AND " + in_same_org("tag_id", "project_tags");
  assigned.delete_using = tagging;
  assigned.server_columns.insert = {{"created_at", Source::now}};
  all.add(assigned);

  // Pins are the person's own; pinning again changes nothing.
  const std::string own_pin = in_org + " AND {t}.user_id = :uid";
  Policy pins = table_policy("user_pinned_projects");
  pins.select = own_pin + " AND " + project_visible("project_id");
  pins.insert_check = own_pin + " AND " + project_in_org;
  // The update rule allows no columns.
  pins.updates = {{own_pin, {}}};
  pins.update_check = own_pin;
  pins.delete_using = own_pin;
  pins.server_columns.insert = {{"pinned_at", Source::now}};
  all.add(pins);
}

void add_planning(api::PolicySet& all) {
  const std::string managed = in_org + " AND " + is_manager;

  Policy templates = table_policy("project_templates");
  templates.select = in_org;
  templates.insert_check = managed;
  templates.updates = {{managed, {"name", "description", "category", "color", "todos", "material", "notes",
                                  "milestones", "is_default", "deleted_at"}}};
  templates.update_check = in_org;
  stamp(templates, true);
  // Pushed after stamp, which assigns the update list, so updated_at is set now on both insert and
  // update.
  templates.server_columns.insert.push_back({"updated_at", Source::now});
  templates.server_columns.update.push_back({"updated_at", Source::now});
  all.add(templates);

  all.add(named_list("template_categories"));

  Policy assignments = table_policy("project_assignments");
  assignments.select = child_rows;
  assignments.insert_check = managed + " AND " + project_in_org + " AND " + in_same_org("user_id", "profiles");
  assignments.updates = {{managed, {"project_id", "user_id", "from_date", "to_date", "note"}}};
  // Reusing the insert check on update means that changing project_id or user_id is checked like a
  // new assignment.
  assignments.update_check = assignments.insert_check;
  assignments.delete_using = managed;
  stamp(assignments, false);
  all.add(assignments);
}

}  // namespace

// project_visible applies project_rows to the project named by `column`. It is used for child rows
// and pins.
std::string project_visible(const std::string& column) { return parent_visible(column, "projects", project_rows); }

void add_policies(api::PolicySet& all) {
  add_projects(all);
  add_child_lists(all);
  add_soft_deleted(all);
  add_hierarchy(all);
  add_planning(all);
}

}  // namespace brixel::product::projects
