/*
 * Pairs each trash type with its existing table and policy, builds the predicates that put rows in
 * scope and in the caller's trash, and removes rows for good. Predicates over {t} are compiled by
 * api::write_rule with alias r0 into an "id IN (SELECT …)" subquery, so the same text works in
 * SELECT, UPDATE and DELETE statements without an alias. remove_rows checks row guards first when
 * asked, hands time entries to the time area, and otherwise notes project photos and deletes
 * contact links before deleting the rows.
 */
#include "product/trash/trash_rows.hpp"

#include <optional>

#include "api/error.hpp"
#include "api/policy_compiler.hpp"
#include "api/row_guards.hpp"
#include "product/time/area.hpp"
#include "product/trash/area.hpp"
#include "product/trash/stored_objects.hpp"
#include "rest/sql_builder.hpp"

namespace brixel::product::trash {

namespace core = ::brixel::trash;
using rest::quote_identifier;

namespace {

// The tables' own rules: a restore asks the rule that let the row be deleted.
const api::PolicySet& all_policies() {
  // Built once on first use and kept for the life of the process.
  static const api::PolicySet set = area_policies();
  return set;
}

std::optional<Kind> existing(const schema::Catalog& catalog, const core::TrashType& type) {
  const schema::Table* table = catalog.table(type.table);
  const api::Policy* policy = all_policies().find(type.table);
  // A type is left out when the catalog lacks its table or no policy names that table.
  if (!table || !policy) return std::nullopt;
  return Kind{type, *table, *policy};
}

// "id IN (SELECT …)": the rows of `predicate` and `also`, for statements without an alias.
std::string selected(const Kind& kind, const std::string& predicate, const Condition& also, const api::Caller& caller,
                     db::Params& params) {
  // write_rule appends the predicate's values to `params` first, and those of `also` follow,
  // matching the order of the placeholders in the subquery.
  std::string compiled = api::write_rule(predicate, caller, "r0", params);
  if (!also.sql.empty()) compiled += " AND " + also.sql;
  params.insert(params.end(), also.params.begin(), also.params.end());
  return "id IN (SELECT r0.id FROM " + quote_identifier(kind.table.name) + " AS r0 WHERE " + compiled + ")";
}

}  // namespace

// Two refusals: a type the core table does not know, and a known type whose table does not exist.
Kind kind_of(const rpc::Call& call, const std::string& type) {
  const core::TrashType* known = core::findTrashType(type);
  if (!known) api::fail(400, "P0001", "Unbekannter Typ im Papierkorb: „" + type + "“.");
  auto kind = existing(call.catalog, *known);
  if (!kind)
    api::fail(400, "P0001", "Einträge vom Typ „" + std::string(known->label) + "“ gibt es noch nicht im Papierkorb.");
  return *kind;
}

std::vector<Kind> existing_kinds(const schema::Catalog& catalog) {
  std::vector<Kind> kinds;
  for (const auto& type : core::TRASH_TYPES)
    if (auto kind = existing(catalog, type)) kinds.push_back(*kind);
  return kinds;
}

std::string in_scope(const Kind& kind) {
  switch (kind.type.scope) {
    case core::Scope::own_user: return "{t}.user_id = :uid";
    case core::Scope::project:
      return "EXISTS (SELECT 1 FROM projects scope_project WHERE scope_project.id = {t}.project_id AND "
             "scope_project.organization_id = :org)";
    default: return "{t}.organization_id = :org";
  }
}

std::string in_trash(const Kind& kind, const api::Caller& caller) {
  std::string rows = in_scope(kind) + " AND {t}.deleted_at IS NOT NULL";
  // Admins and roles for which trashSeesAll holds see every deleted row in scope. Anyone else sees
  // only rows whose owner column equals their own id.
  if (caller.is_admin || core::trashSeesAll(caller.role)) return rows;
  // Identifiers from core's table of types, never from the request.
  return rows + " AND {t}." + quote_identifier(core::trashOwnerColumn(kind.type.type)) + " = :uid";
}

bool row_meets(rpc::Call& call, const Kind& kind, const std::string& predicate, const std::string& id) {
  db::Params params;
  std::string where = selected(kind, predicate, {"r0.id = ?", {id}}, call.caller, params);
  // The row meets the predicate only when exactly one row comes back for the id.
  return call.session.query("SELECT 1 FROM " + quote_identifier(kind.table.name) + " WHERE " + where, params).rows.size() == 1;
}

std::int64_t remove_rows(rpc::Call& call, const Kind& kind, const std::string& predicate, const Condition& also,
                         bool guarded) {
  db::Params params;
  std::string where = selected(kind, predicate, also, call.caller, params);
  const std::string table = quote_identifier(kind.table.name);
  if (guarded) {
    // Every matching id is passed to the guards before any row is touched.
    auto found = call.session.query("SELECT id FROM " + table + " WHERE " + where, params);
    std::vector<std::string> ids;
    for (std::size_t r = 0; r < found.rows.size(); ++r) ids.push_back(found.text(r, 0).value_or(""));
    api::check_guards(call.session, kind.policy, call.caller, api::GuardMoment::before, ids);
  }
  // Time entries are removed by the time area, which answers the count, so no photo noting or
  // contact cleanup happens for them.
  if (kind.table.name == "time_entries") return time::remove_entries(call.session, where, params);
  // Photos are noted before the projects are deleted, because the noting subquery needs the
  // project rows.
  if (kind.table.name == "projects") note_project_objects(call, where, params);
  // Contact links are deleted only when that table exists, and before the contacts themselves.
  if (kind.type.type == "contact" && call.catalog.table("org_contact_projects"))
    call.session.query("DELETE FROM org_contact_projects WHERE contact_id IN (SELECT id FROM " + table + " WHERE " +
                           where + ")",
                       params);
  return call.session.query("DELETE FROM " + table + " WHERE " + where, params).changes;
}

}  // namespace brixel::product::trash
