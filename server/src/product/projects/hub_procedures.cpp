// The hub's writes over several rows: duplicating a project with its lists, and changing the
// status or folder of many projects at once. Each runs in one write transaction; a bulk change
// writes what it may and answers per project what was refused.
#include "api/error.hpp"
#include "brixel/projecthub/hub_texts.hpp"
#include "brixel/projects/status_rule.hpp"
#include "product/projects/area.hpp"
#include "product/projects/procedure_support.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::projects {

namespace {

using rpc::Call;
namespace hub = brixel::projecthub;
namespace regel = brixel::projects;

// Message put in `refused` by bulk_move_projects for a project that is the system default or for
// which the caller lacks can_move_to_folder.
constexpr std::string_view VERSCHIEBEN_VERBOTEN = "Du darfst dieses Projekt nicht verschieben.";

// The column names of `table` in `wanted`, checked against the catalog.
std::string column_list(const Call& call, std::string_view table, std::initializer_list<std::string_view> wanted) {
  // The table is taken from the catalog without a null check. Each wanted name is checked, and an
  // unknown one throws std::logic_error before any SQL is built.
  const schema::Table& t = *call.catalog.table(std::string(table));
  std::string out;
  for (auto name : wanted) {
    if (!t.column(std::string(name))) throw std::logic_error("unknown column " + std::string(name));
    // Example: wanted {"text", "done"} gives "\"text\", \"done\"". The first name opens with a
    // bare quote and each later one with a comma and a space.
    out += (out.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  }
  return out;
}

// Copies the rows of `table` from one project to another with fresh ids, the caller as
// creator and now as creation time; `fixed` overrides copied columns.
void copy_children(const Call& call, std::string_view table, std::initializer_list<std::string_view> copied,
                   const Row& fixed, const std::string& from, const std::string& to) {
  // The selected columns follow the order of `copied`, which the loop below relies on to pair each
  // name with stored[i]. Ordering by created_at, id inserts the copies in the source list's order.
  auto rows = call.session.query("SELECT " + column_list(call, table, copied) + " FROM \"" + std::string(table) +
                                     "\" WHERE project_id = ? ORDER BY created_at, id",
                                 {from});
  std::string now = schema::now_timestamp();
  for (const auto& stored : rows.rows) {
    // The five stamped columns come first, and the copied columns are appended after them. All
    // copies share one `now`.
    Row row = {{"id", crypto::random_uuid()},
               {"organization_id", call.caller.organization_id},
               {"project_id", to},
               {"created_by", call.caller.user_id},
               {"created_at", now}};
    std::size_t i = 0;
    for (auto name : copied) row.emplace_back(name, stored[i++]);
    // `fixed` only replaces values of columns already in the row, so a name that is neither
    // stamped nor copied is ignored. Example: {"done", false} makes every copied to-do not done.
    for (const auto& [name, value] : fixed)
      for (auto& [n, v] : row)
        if (n == name) v = value;
    insert(call, table, row);
  }
}

boost::json::value duplicate_project(Call& call) {
  std::string source = rpc::uuid_param(call, "p_project_id");
  std::string id = rpc::uuid_param(call, "p_new_id", false);
  require_organization(call);
  auto project = find_project(call, source);
  // A missing, deleted or foreign project, the system default and a draft the caller may not see
  // all get the same PROJEKT_FEHLT answer.
  if (!project || project->system_default || !sees_project(call.caller, *project)) reject(PROJEKT_FEHLT);
  // The creation rule is checked for DUPLIKAT_STATUS, the status the copy will get. This runs
  // before any id is made or a replay is looked up.
  if (auto refusal = regel::anlageFehler(actor_of(call.caller), call.caller.member_rights, hub::DUPLIKAT_STATUS))
    refuse_by_rule(*refusal);
  // Without p_new_id a fresh uuid is used. With one, replayed answers the stored project when the
  // caller already created it, so a repeated call makes no second copy.
  if (id.empty()) id = crypto::random_uuid();
  else if (auto existing = replayed(call, id)) return *existing;

  std::string fields = "\"name\"";
  for (auto f : hub::DUPLIKAT_FELDER) fields += ", \"" + std::string(f) + "\"";
  // Column 0 is name, followed by DUPLIKAT_FELDER in order, hence the i + 1 offset below. The row
  // exists because find_project found the source.
  auto stored = call.session.query("SELECT " + fields + " FROM projects WHERE id = ?", {source});
  Row values;
  for (std::size_t i = 0; i < hub::DUPLIKAT_FELDER.size(); ++i) values.emplace_back(hub::DUPLIKAT_FELDER[i], stored.rows[0][i + 1]);
  insert_project(call, id, hub::duplikatName(stored.text(0, 0).value_or("")), std::string(hub::DUPLIKAT_STATUS), values);

  // Only to-dos, materials and notes are copied. Materials lose milestone_id because it is not in
  // the copied list, and done is reset on both to-dos and materials.
  copy_children(call, "project_todos", {"text", "done"}, {{"done", false}}, source, id);
  copy_children(call, "project_materials", {"title", "qty", "unit", "done", "location", "article_id"}, {{"done", false}},
                source, id);
  copy_children(call, "project_notes", {"text"}, {}, source, id);
  return project_json(call, id);
}

// The ids of `p_project_ids`, each a uuid, without repeats, in the given order.
std::vector<std::string> project_ids(const Call& call) {
  std::vector<std::string> ids;
  for (const auto& item : *rpc::array_param(call, "p_project_ids")) {
    std::string id;
    // One non-string or non-uuid item fails the whole call with 400 before any project is read.
    if (!item.is_string() || !schema::normalize_uuid(item.as_string(), id))
      api::fail(400, "22P02", "invalid input for parameter p_project_ids");
    // Ids are compared after normalize_uuid, so two spellings of one uuid count once, at the
    // position of their first occurrence.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
  }
  return ids;
}

// {changed: [ids], refused: [{id, message}]}; `refusal` answers a project's refusal or nothing
// and writes the change when there is none.
template <typename Change>
boost::json::value each_project(Call& call, Change change) {
  boost::json::array changed, refused;
  for (const auto& id : project_ids(call)) {
    auto project = find_project(call, id);
    std::optional<std::string> refusal;
    // A missing or hidden project is refused for that item alone, and `change` is not run for it.
    if (!project || !sees_project(call.caller, *project)) refusal = std::string(PROJEKT_FEHLT);
    else refusal = change(id, *project);
    if (refusal) refused.push_back(boost::json::object{{"id", id}, {"message", *refusal}});
    else changed.push_back(boost::json::string(id));
  }
  // Example: ids [a, b] where b does not exist gives {changed: ["a"], refused: [{id: "b", message:
  // PROJEKT_FEHLT}]}.
  return boost::json::object{{"changed", changed}, {"refused", refused}};
}

boost::json::value bulk_set_project_status(Call& call) {
  std::string status = rpc::text_param(call, "p_status");
  require_organization(call);
  return each_project(call, [&](const std::string& id, const Project& project) -> std::optional<std::string> {
    // statusWechselFehler gets the current and the wanted status as well as the system-default
    // flag, so each project is judged on its own.
    if (auto refusal = regel::statusWechselFehler(actor_of(call.caller), project_rights(call, project), project.status,
                                                  status, project.system_default))
      return refusal;
    // A project already in the wanted status gets no UPDATE and keeps its updated_at, yet it is
    // still listed in changed.
    if (project.status != status)
      call.session.query("UPDATE projects SET status = ?, updated_at = ? WHERE id = ?",
                         {status, schema::now_timestamp(), id});
    return std::nullopt;
  });
}

boost::json::value bulk_move_projects(Call& call) {
  std::string folder = rpc::uuid_param(call, "p_folder_id", false);
  require_organization(call);
  // An empty p_folder_id means no folder, which is written as SQL NULL. A folder outside the
  // organisation fails the whole call before any project is touched.
  if (!folder.empty() && !folder_in_org(call, folder)) reject(ORDNER_FEHLT);
  db::Value target = folder.empty() ? db::Value{db::Null{}} : db::Value{folder};
  return each_project(call, [&](const std::string& id, const Project& project) -> std::optional<std::string> {
    if (project.system_default || !permissions::flag(project_rights(call, project), "can_move_to_folder"))
      return std::string(VERSCHIEBEN_VERBOTEN);
    // The UPDATE runs even when the project already sits in the target folder, so updated_at
    // changes anyway.
    call.session.query("UPDATE projects SET folder_id = ?, updated_at = ? WHERE id = ?",
                       {target, schema::now_timestamp(), id});
    return std::nullopt;
  });
}

}  // namespace

void register_hub_procedures(rpc::Registry& registry) {
  // The three procedures are registered under the names that calls use.
  registry.add("duplicate_project", {false, duplicate_project});
  registry.add("bulk_set_project_status", {false, bulk_set_project_status});
  registry.add("bulk_move_projects", {false, bulk_move_projects});
}

}  // namespace brixel::product::projects
