/*
 * Migration 5 creates the project area's tables: projects, folders, tags and their assignments,
 * pins, templates and their categories, staff assignments, milestones and the lists that hang on a
 * project. It then gives every existing organisation one system-default project. Small column
 * helpers give the tables the same id, organisation, creator and timestamp columns. `child` builds
 * project-owned tables that start with id, organisation and project and are indexed by project.
 * projects_store orders the steps so that each referenced table exists before the tables that
 * point at it, and it ends with the fill step.
 */
#include "product/projects/area.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::projects {

using namespace schema;

namespace {

using T = Type;

// Every table's key is a required uuid that is filled with a random value by default.
Column id() { return col("id", T::uuid).required().random_id(); }
// Deleting an organisation cascades to all of its rows in every table here.
Column organization() { return col("organization_id", T::uuid).required().ref("organizations", "CASCADE"); }
// Children live and die with their project; real deletes come only from the trash purge.
Column project() { return col("project_id", T::uuid).required().ref("projects", "CASCADE"); }
// The creator is optional: deleting the profile keeps the row with created_by set to NULL.
Column creator() { return col("created_by", T::uuid).ref("profiles", "SET NULL"); }
Column created() { return col("created_at", T::timestamptz).required().now(); }
// deleted_at and deleted_by only exist on the tables that list them, which are the soft-deletable
// ones. deleted_by has no reference, so it keeps a bare uuid after its profile is gone.
Column deleted_at() { return col("deleted_at", T::timestamptz); }
Column deleted_by() { return col("deleted_by", T::uuid); }

// A table of rows belonging to one project, indexed by project.
Table child(std::string name, std::vector<Column> columns) {
  // id, organisation and project always come first, followed by the caller's columns.
  std::vector<Column> all = {id(), organization(), project()};
  all.insert(all.end(), columns.begin(), columns.end());
  Table table{std::move(name), std::move(all)};
  // Callers that assign `indexes` later replace this list, which is why they repeat
  // {"project_id"}.
  table.indexes = {{"project_id"}};
  return table;
}

Table projects_table() {
  // Most text fields default to '' rather than NULL. The status default 'aktiv' is one of the
  // values allowed by the check below.
  Table t{"projects",
          {id(), organization(), creator(),
           col("name", T::text).required(),
           col("address", T::text).def("''"),
           col("client", T::text).def("''"),
           col("client_phone", T::text).def("''"),
           col("client_email", T::text).def("''"),
           col("client_contact_id", T::uuid),
           col("status", T::text).required().def("'aktiv'"),
           col("phase", T::text),
           col("note", T::text).def("''"),
           col("progress", T::integer).required().def("0"),
           col("budget", T::number),
           col("billing_rate", T::number),
           col("planned_hours", T::number),
           col("area_m2", T::number),
           col("gps_coordinates", T::text),
           col("default_machines", T::json),
           col("is_system_default", T::boolean).required().def("false"),
           col("folder_id", T::uuid).ref("project_folders", "SET NULL"),
           col("planned_start", T::date), col("planned_end", T::date),
           col("baseline_start", T::date), col("baseline_end", T::date),
           col("archived_at", T::timestamptz),
           col("archived_photo_count", T::integer).def("0"),
           col("archived_doc_count", T::integer).def("0"),
           col("archived_storage_bytes", T::number).def("0"),
           created(),
           col("updated_at", T::timestamptz).now(),
           deleted_at(), deleted_by()}};
  // A name that is only whitespace is refused. The status must be one of the four values, and
  // 'entwurf' is the draft status that the policies and sees_project treat specially.
  t.checks = {{"projects_name_check", "trim(name) <> ''"},
              {"projects_status_check", "status IN ('entwurf', 'aktiv', 'abgeschlossen', 'archiviert')"}};
  // The store's list (organisation, not deleted, newest first), the status lists, folders.
  t.indexes = {{"organization_id", "deleted_at", "created_at", "id"}, {"organization_id", "status"}, {"folder_id"}};
  // One general pseudo-project per organisation.
  t.partial_uniques = {{{"organization_id"}, "is_system_default"}};
  // The partial unique on organization_id where is_system_default holds allows at most one general
  // project per organisation.
  return t;
}

Table folders_table() {
  // parent_id points at the same table with SET NULL, so deleting a folder moves its subfolders to
  // the top level. Cycles are refused in the policies, not here.
  Table t{"project_folders",
          {id(), organization(),
           col("parent_id", T::uuid).ref("project_folders", "SET NULL"),
           col("name", T::text).required(),
           col("position", T::integer).required().def("0"),
           col("color", T::text),
           creator(), created()}};
  t.indexes = {{"organization_id", "position"}, {"parent_id"}};
  return t;
}

Table tags_table() {
  Table t{"project_tags",
          {id(), organization(),
           col("name", T::text).required(),
           col("color", T::text).required().def("'#e53e3e'"),
           col("position", T::integer).required().def("0"),
           creator(), created()}};
  t.indexes = {{"organization_id", "position"}};
  return t;
}

Table tag_assignments_table() {
  // Deleting a tag cascades to its assignments. The table has created_at but no created_by column.
  Table t = child("project_tag_assignments",
                  {col("tag_id", T::uuid).required().ref("project_tags", "CASCADE"), created()});
  // The unique (project_id, tag_id) lets a tag be assigned at most once to each project.
  t.uniques = {{"project_id", "tag_id"}};
  t.indexes = {{"tag_id"}, {"organization_id"}};
  return t;
}

// The engine addresses written rows by a one-column key, so a pin has its own id beside the
// unique (user, project).
Table pins_table() {
  // Pins are built without `child`, so the column order differs, and only project_id is indexed
  // besides the unique.
  Table t{"user_pinned_projects",
          {id(),
           col("user_id", T::uuid).required().ref("profiles", "CASCADE"),
           project(), organization(),
           col("pinned_at", T::timestamptz).required().now()}};
  t.uniques = {{"user_id", "project_id"}};
  t.indexes = {{"project_id"}};
  return t;
}

Table templates_table() {
  // A template keeps its to-dos, material, notes and milestones as JSON arrays that default to
  // '[]'.
  Table t{"project_templates",
          {id(), organization(),
           col("name", T::text).required(),
           col("description", T::text).def("''"),
           col("category", T::text),
           col("color", T::text),
           col("todos", T::json).required().def("'[]'"),
           col("material", T::json).required().def("'[]'"),
           col("notes", T::json).required().def("'[]'"),
           col("milestones", T::json).required().def("'[]'"),
           col("is_default", T::boolean).required().def("false"),
           creator(), created(),
           col("updated_at", T::timestamptz).now(),
           deleted_at(), deleted_by()}};
  t.indexes = {{"organization_id", "created_at"}};
  return t;
}

Table categories_table() {
  Table t{"template_categories",
          {id(), organization(),
           col("name", T::text).required(),
           col("color", T::text),
           col("position", T::integer).required().def("0"),
           creator(), created()}};
  t.indexes = {{"organization_id", "position"}};
  return t;
}

Table assignments_table() {
  Table t = child("project_assignments",
                  {col("user_id", T::uuid).required().ref("profiles", "CASCADE"),
                   col("from_date", T::date).required(),
                   col("to_date", T::date).required(),
                   col("note", T::text).def("''"),
                   creator(), created()});
  // from_date <= to_date allows an assignment that starts and ends on the same day.
  t.checks = {{"project_assignments_dates_check", "from_date <= to_date"}};
  // Replaces the index list from `child`, so project_id is listed again beside the organisation
  // and date index and the user index.
  t.indexes = {{"project_id"}, {"organization_id", "from_date"}, {"user_id"}};
  return t;
}

Table milestones_table() {
  // Milestones are soft-deletable, and they are created before material because
  // project_materials.milestone_id references them.
  Table t = child("project_milestones",
                  {col("title", T::text).required(),
                   col("type", T::text),
                   col("date", T::date),
                   col("done", T::boolean).required().def("false"),
                   col("completed_at", T::timestamptz),
                   col("note", T::text).required().def("''"),
                   creator(), created(), deleted_at(), deleted_by()});
  t.indexes = {{"project_id"}, {"organization_id"}};
  return t;
}

// The lists that travel with a project.
std::vector<Table> child_lists() {
  Table todos = child("project_todos", {col("text", T::text).required(),
                                        col("done", T::boolean).required().def("false"),
                                        creator(), created()});
  // unit defaults to 'Stk' and location to 'benötigt'. milestone_id is SET NULL, so a removed
  // milestone leaves its material in place.
  Table materials = child("project_materials",
                          {col("title", T::text).required(),
                           col("qty", T::number),
                           col("unit", T::text).required().def("'Stk'"),
                           col("done", T::boolean).required().def("false"),
                           col("location", T::text).required().def("'benötigt'"),
                           col("article_id", T::uuid),
                           col("milestone_id", T::uuid).ref("project_milestones", "SET NULL"),
                           creator(), created()});
  // The added milestone_id index serves that reference and the lookups by milestone.
  materials.indexes = {{"project_id"}, {"organization_id"}, {"milestone_id"}};
  Table notes = child("project_notes", {col("text", T::text).required(), creator(), created()});
  Table hints = child("project_hints",
                      {col("text", T::text).required(), creator(), created(), deleted_at(), deleted_by()});
  // stueckzahl defaults to 1 and festmeter to 0. The other measures may be NULL.
  Table wood = child("project_wood_items",
                     {col("baumart", T::text), col("sorte", T::text), col("gueteklasse", T::text),
                      col("staerke_cm", T::number), col("laenge_m", T::number),
                      col("stueckzahl", T::integer).required().def("1"),
                      col("festmeter", T::number).required().def("0"),
                      col("note", T::text).def("''"),
                      creator(), created()});
  // The photos' folder_id carries no reference, unlike projects.folder_id.
  Table photos = child("project_photos",
                       {col("storage_path", T::text).required(),
                        col("file_size", T::number),
                        col("note", T::text),
                        col("folder_id", T::uuid),
                        creator(), created(), deleted_at(), deleted_by()});
  Table protocol = child("project_protocol",
                         {col("type", T::text).required(),
                          col("text", T::text).required().def("''"),
                          col("resolved", T::boolean).required().def("false"),
                          col("problem_status", T::text),
                          col("photos", T::text_array),
                          creator(), created(), deleted_at(), deleted_by()});
  // Read by organisation, newest first, besides the project's own list.
  for (Table* t : {&hints, &photos, &protocol}) t->indexes = {{"project_id"}, {"organization_id", "created_at"}};
  // The order is the order of the steps. All of these tables come after projects and milestones in
  // projects_store.
  return {todos, materials, notes, hints, wood, photos, protocol};
}

// Organisations that exist before this migration get their "Allgemein" here.
void general_projects_for_existing(db::Session& session) {
  // Only organisations present when the migration runs are covered here.
  auto organizations = session.query("SELECT id FROM organizations");
  std::string now = now_timestamp();
  // One INSERT per organisation, each with a random id, status 'aktiv' and the shared `now` as
  // created and updated time.
  for (std::size_t r = 0; r < organizations.rows.size(); ++r)
    session.query(
        "INSERT INTO projects (id, organization_id, name, status, is_system_default, created_at, updated_at) "
        "VALUES (?, ?, 'Allgemein', 'aktiv', ?, ?, ?)",
        {crypto::random_uuid(), organizations.text(r, 0).value_or(""), true, now, now});
}

}  // namespace

Migration projects_store() {
  // Folders before projects and milestones before material (references).
  std::vector<Step> steps = {folders_table(), projects_table(), milestones_table()};
  // The child lists follow milestones so that the milestone reference on material resolves.
  for (auto& table : child_lists()) steps.emplace_back(std::move(table));
  // Tags come before tag assignments, which reference them.
  for (auto table : {tags_table(), tag_assignments_table(), pins_table(), templates_table(), categories_table(),
                     assignments_table()})
    steps.emplace_back(std::move(table));
  // The fill runs last, after the projects table exists.
  steps.emplace_back(Fill{"Allgemein", general_projects_for_existing});
  // Version 5 and its name identify this migration.
  return {5, "projects_store", std::move(steps)};
}

}  // namespace brixel::product::projects
