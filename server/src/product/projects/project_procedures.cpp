// Creating a project, applying a template and changing a project's status. Each runs in one
// write transaction, checks the caller's organisation and rights and asks core's rules;
// nothing is written when any step is refused.
#include "api/error.hpp"
#include "brixel/projects/status_rule.hpp"
#include "brixel/text/js_number.hpp"
#include "product/projects/area.hpp"
#include "product/projects/procedure_support.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::projects {

namespace {

using rpc::Call;
namespace regel = brixel::projects;

// Passed to reject when apply_template finds no live template of the caller's organisation.
constexpr std::string_view VORLAGE_FEHLT = "Die Vorlage wurde nicht gefunden.";
// Passed to refuse when the caller's project rights lack can_edit_project.
constexpr std::string_view BEARBEITEN_VERBOTEN = "Du darfst dieses Projekt nicht bearbeiten.";

// What create_project takes of `p_project`; the rest is the server's.
const std::set<std::string, std::less<>> creation_fields = {
    "id",   "name",      "address", "client",        "client_phone", "client_email",   "client_contact_id",
    "status", "note", "folder_id", "planned_hours", "area_m2",      "gps_coordinates"};

// A NULL column counts as "[]"; unparsable text or a non-array value gives an empty array, so a
// damaged template list adds no rows instead of failing the call.
boost::json::array template_list(const std::optional<std::string>& stored) {
  boost::system::error_code error;
  auto parsed = boost::json::parse(stored.value_or("[]"), error);
  return !error && parsed.is_array() ? parsed.as_array() : boost::json::array{};
}

// The member's string, or "" when it is missing or not a string, e.g. {"text": 5} gives "".
std::string text_of(const boost::json::object& item, std::string_view key) {
  auto* value = item.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// Rows inserted per list; apply_project_template answers them, create_project discards them.
struct Applied {
  std::int64_t todos = 0, material = 0, notes = 0, milestones = 0;
};

// The template's to-dos (open), material (needed), notes and milestones (undated, open) as
// new rows of the project.
Applied apply_template(const Call& call, const std::string& project_id, const std::string& template_id) {
  // The column order here is the list index passed to `each`: 0 to-dos, 1 material, 2 notes, 3
  // milestones.
  auto stored = call.session.query(
      "SELECT todos, material, notes, milestones FROM project_templates WHERE id = ? AND organization_id = ? AND "
      "deleted_at IS NULL",
      {template_id, call.caller.organization_id});
  // A missing or deleted template is refused before any row is inserted.
  if (stored.empty()) reject(VORLAGE_FEHLT);
  // Fetched once so each material amount is converted by the qty column's schema type.
  const schema::Column& qty = *call.catalog.table("project_materials")->column("qty");
  // One timestamp shared by every row this application inserts.
  std::string now = schema::now_timestamp();
  Applied applied;
  // Elements that are not objects are skipped and not counted; each inserted row gets a fresh id
  // and the same organisation, project, creator and time, followed by the columns the per-table
  // lambda returns.
  auto each = [&](std::size_t list, std::string_view table, std::int64_t& count, auto&& columns) {
    for (const auto& item : template_list(stored.text(0, list))) {
      if (!item.is_object()) continue;
      Row row = {{"id", crypto::random_uuid()},
                 {"organization_id", call.caller.organization_id},
                 {"project_id", project_id},
                 {"created_by", call.caller.user_id},
                 {"created_at", now}};
      for (auto& column : columns(item.as_object())) row.push_back(std::move(column));
      insert(call, table, row);
      ++count;
    }
  };
  each(0, "project_todos", applied.todos,
       [](const boost::json::object& item) { return Row{{"text", text_of(item, "text")}, {"done", false}}; });
  // An absent qty is stored as NULL, a present one goes through the column conversion; a missing
  // or empty unit becomes "Stk".
  each(1, "project_materials", applied.material, [&](const boost::json::object& item) {
    auto* amount = item.if_contains("qty");
    std::string unit = text_of(item, "unit");
    return Row{{"title", text_of(item, "title")},
               {"qty", amount ? schema::value_from_json(qty, *amount) : db::Value{db::Null{}}},
               {"unit", unit.empty() ? std::string("Stk") : unit},
               {"done", false},
               {"location", std::string("benötigt")}};
  });
  each(2, "project_notes", applied.notes,
       [](const boost::json::object& item) { return Row{{"text", text_of(item, "text")}}; });
  // A missing or empty type is stored as NULL; the note is an empty string, not NULL.
  each(3, "project_milestones", applied.milestones, [](const boost::json::object& item) {
    std::string type = text_of(item, "type");
    return Row{{"title", text_of(item, "title")},
               {"type", type.empty() ? db::Value{db::Null{}} : db::Value{type}},
               {"date", db::Null{}},
               {"done", false},
               {"note", std::string()}};
  });
  return applied;
}

boost::json::value create_project(Call& call) {
  const boost::json::object& fields = *rpc::object_param(call, "p_project");
  // The template is optional: an empty id skips apply_template.
  std::string template_id = rpc::uuid_param(call, "p_template_id", false);
  require_organization(call);

  const schema::Table& table = *call.catalog.table("projects");
  Row values;
  // Defaults: status "aktiv" and a fresh random id when the client sends none; the name stays
  // empty unless sent, and projektNameFehler then judges it.
  std::string status = "aktiv", name, id = crypto::random_uuid(), folder;
  for (const auto& [key, value] : fields) {
    // Any field outside creation_fields stops the whole call with 400 and names the field.
    if (!creation_fields.contains(key))
      api::fail(400, "22P02", "invalid input for parameter p_project: unknown field \"" + std::string(key) + "\"");
    // Every key in creation_fields must have a projects column, since the pointer is dereferenced
    // unchecked.
    db::Value stored = schema::value_from_json(*table.column(key), value);
    const auto* text = std::get_if<std::string>(&stored);
    // A non-text status or id keeps its default; a non-text name becomes "", a text name is
    // trimmed; these three stay out of `values` because insert_project takes them separately.
    if (key == "status") status = text ? *text : status;
    else if (key == "name") name = text ? std::string(text::trim(*text)) : std::string();
    else if (key == "id") id = text ? *text : id;
    else {
      if (key == "folder_id" && text) folder = *text;
      // The column name comes from the static set, so the Row's string_view points at storage that
      // lasts for the program.
      values.emplace_back(*creation_fields.find(key), std::move(stored));
    }
  }
  // The order fixes which refusal wins: right to create with this status, then the name, then a
  // taken id, then the folder.
  if (auto refusal = regel::anlageFehler(actor_of(call.caller), call.caller.member_rights, status))
    refuse_by_rule(*refusal);
  if (auto refusal = regel::projektNameFehler(name)) reject(*refusal);
  // The replay test follows validation, so a replay with an invalid name is still refused, but it
  // precedes the folder check.
  if (auto existing = replayed(call, id)) return *existing;
  if (!folder.empty() && !folder_in_org(call, folder)) reject(ORDNER_FEHLT);

  insert_project(call, id, name, status, values);
  // Applied after the insert so the template rows reference the new project id.
  if (!template_id.empty()) apply_template(call, id, template_id);
  return project_json(call, id);
}

boost::json::value apply_project_template(Call& call) {
  std::string project_id = rpc::uuid_param(call, "p_project_id");
  std::string template_id = rpc::uuid_param(call, "p_template_id");
  require_organization(call);
  Project project = live_project(call, project_id);
  // A draft the caller may not see answers exactly like a missing project.
  if (!sees_project(call.caller, project)) reject(PROJEKT_FEHLT);
  if (!permissions::flag(project_rights(call, project), "can_edit_project")) refuse(BEARBEITEN_VERBOTEN);
  Applied applied = apply_template(call, project_id, template_id);
  return boost::json::object{{"todos", applied.todos},
                             {"material", applied.material},
                             {"notes", applied.notes},
                             {"milestones", applied.milestones}};
}

boost::json::value set_project_status(Call& call) {
  std::string project_id = rpc::uuid_param(call, "p_project_id");
  std::string status = rpc::text_param(call, "p_status");
  require_organization(call);
  Project project = live_project(call, project_id);
  // The status it already has: a replayed change whose answer was lost changes nothing.
  if (status == project.status && !project.system_default) return project_json(call, project_id);
  // The system-default project never takes the early return above, so the rule judges it even when
  // the status is unchanged.
  if (auto refusal = regel::statusWechselFehler(actor_of(call.caller), project_rights(call, project), project.status,
                                                status, project.system_default))
    refuse_by_rule(*refusal);
  // Only the id filters here; live_project has already confirmed the project is live and of the
  // caller's organisation.
  call.session.query("UPDATE projects SET status = ?, updated_at = ? WHERE id = ?",
                     {status, schema::now_timestamp(), project_id});
  return project_json(call, project_id);
}

}  // namespace

// The three procedures of this file, then those from register_hub_procedures.
void register_procedures(rpc::Registry& registry) {
  registry.add("create_project", {false, create_project});
  registry.add("apply_project_template", {false, apply_project_template});
  registry.add("set_project_status", {false, set_project_status});
  register_hub_procedures(registry);
}

}  // namespace brixel::product::projects
