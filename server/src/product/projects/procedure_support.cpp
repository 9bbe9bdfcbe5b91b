/*
 * Helpers shared by the project procedures: error answers with fixed HTTP status and SQL-state
 * codes, caller checks, project lookup and visibility, a caller's rights on one project, a generic
 * row insert, and rendering a project row as JSON with the contact masks applied. find_project
 * only returns live rows of the caller's organisation. The procedures combine it with sees_project
 * and project_rights before writing through insert or insert_project, and they answer through
 * project_json.
 */
#include "product/projects/procedure_support.hpp"

#include "api/error.hpp"
#include "brixel/projects/status_rule.hpp"
#include "product/projects/area.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::projects {

namespace regel = brixel::projects;

// refuse answers 403 with SQL state 42501, and reject answers 400 with P0001.
void refuse(std::string_view message) { api::fail(403, "42501", std::string(message)); }
void reject(std::string_view message) { api::fail(400, "P0001", std::string(message)); }

void refuse_by_rule(const std::string& message) {
  // Only the two rule texts for a status or a creation that is not allowed become 403. Any other
  // rule message is a 400.
  if (message == regel::texte::STATUS_NICHT_ERLAUBT || message == regel::texte::ANLAGE_NICHT_ERLAUBT) refuse(message);
  reject(message);
}

permissions::Actor actor_of(const api::Caller& caller) { return {caller.role, caller.is_superadmin}; }

void require_organization(const rpc::Call& call) {
  if (call.caller.organization_id.empty()) refuse(permissions::texte::KEIN_BETRIEB_MITGLIED);
}

std::optional<Project> find_project(const rpc::Call& call, const std::string& id) {
  auto row = call.session.query(
      "SELECT status, created_by, is_system_default FROM projects WHERE id = ? AND organization_id = ? AND "
      "deleted_at IS NULL",
      {id, call.caller.organization_id});
  if (row.empty()) return std::nullopt;
  const auto& flag = row.rows[0][2];
  // The flag may come back as a bool or as an integer. A non-zero integer counts as true, and NULL
  // counts as false.
  bool system_default = std::holds_alternative<bool>(flag) ? std::get<bool>(flag) : row.integer(0, 2).value_or(0) != 0;
  return Project{row.text(0, 0).value_or(""), row.text(0, 1).value_or(""), system_default};
}

// Unlike duplicate_project, this does not check whether the caller may see a draft.
Project live_project(const rpc::Call& call, const std::string& id) {
  auto project = find_project(call, id);
  if (!project) reject(PROJEKT_FEHLT);
  return *project;
}

bool sees_project(const api::Caller& caller, const Project& project) {
  // Matches project_rows in the policies: anything other than a draft is visible, and a draft only
  // to admin-like actors.
  return project.status != "entwurf" || permissions::isAdminLike(actor_of(caller));
}

permissions::Flags project_rights(const rpc::Call& call, const Project& project) {
  // Rights are derived from the member rights, the caller's id and the project's creator.
  return permissions::projektRechte(call.caller.member_rights, call.caller.user_id, true, project.created_by);
}

void insert(const rpc::Call& call, std::string_view table, const Row& row) {
  std::string names, marks;
  db::Params params;
  for (const auto& [name, value] : row) {
    // Names are double-quoted, and values are bound as parameters in row order.
    names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    marks += marks.empty() ? "?" : ", ?";
    params.push_back(value);
  }
  call.session.query("INSERT INTO \"" + std::string(table) + "\" (" + names + ") VALUES (" + marks + ")", params);
}

boost::json::value project_json(const rpc::Call& call, const std::string& id) {
  // The catalog's column order is both the select order and the key order of the JSON.
  const schema::Table& table = *call.catalog.table("projects");
  std::string names;
  for (const auto& column : table.columns) names += (names.empty() ? "\"" : ", \"") + column.name + "\"";
  auto row = call.session.query("SELECT " + names + " FROM projects WHERE id = ?", {id});
  Project project;
  for (std::size_t c = 0; c < table.columns.size(); ++c)
    if (table.columns[c].name == "status") project.status = row.text(0, c).value_or("");
  // Only status is needed to decide visibility. A draft the caller may not see is answered as JSON
  // null.
  if (!sees_project(call.caller, project)) return nullptr;
  std::string out = "{";
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const schema::Column& column = table.columns[c];
    bool hidden = false;
    for (const auto& mask : CONTACT_MASKS)
      hidden = hidden || (mask.column == column.name && !permissions::flag(call.caller.member_rights, mask.right));
    if (c) out += ',';
    schema::append_json_string(out, column.name);
    out += ':';
    schema::append_json(out, column.type, hidden ? db::Value{db::Null{}} : row.rows.at(0).at(c));
  }
  return boost::json::parse(out + "}");
}

bool folder_in_org(const rpc::Call& call, const std::string& folder_id) {
  return !call.session
              .query("SELECT 1 FROM project_folders WHERE id = ? AND organization_id = ?",
                     {folder_id, call.caller.organization_id})
              .empty();
}

// The same id sent again by its creator (an offline queue replaying a creation whose answer
// was lost) answers the stored project; any other taken id is refused.
std::optional<boost::json::value> replayed(const rpc::Call& call, const std::string& id) {
  // The id is looked up in any organisation and in deleted rows too.
  auto row = call.session.query("SELECT organization_id, created_by FROM projects WHERE id = ?", {id});
  if (row.empty()) return std::nullopt;
  // A taken id in another organisation answers 403 and one by another creator answers 409, in
  // PostgreSQL's wording. Only the same creator in the same organisation gets the stored project
  // back.
  if (row.text(0, 0) != call.caller.organization_id) refuse("new row violates row-level security policy for table \"projects\"");
  if (row.text(0, 1) != call.caller.user_id)
    api::fail(409, "23505", "duplicate key value violates unique constraint \"projects_pkey\"",
              "Key (id)=(" + id + ") already exists.");
  return project_json(call, id);
}

void insert_project(const rpc::Call& call, const std::string& id, const std::string& name, const std::string& status,
                    const Row& values) {
  std::string now = schema::now_timestamp();
  // `values` is appended after these fixed columns, so it must not name any of them, or the INSERT
  // would list that column twice.
  Row row = {{"id", id},
             {"organization_id", call.caller.organization_id},
             {"created_by", call.caller.user_id},
             {"name", name},
             {"status", status},
             {"progress", std::int64_t{0}},
             {"is_system_default", false},
             {"created_at", now},
             {"updated_at", now}};
  row.insert(row.end(), values.begin(), values.end());
  insert(call, "projects", row);
}

}  // namespace brixel::product::projects
