// Restoring, deleting for good, emptying and purging the trash. Each runs in one write
// transaction: a refused or failing step leaves every row as it was.
#include "api/error.hpp"
#include "api/row_guards.hpp"
#include "product/time/area.hpp"
#include "product/trash/area.hpp"
#include "product/trash/trash_rows.hpp"
#include "rest/server_columns.hpp"
#include "rest/sql_builder.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"

namespace brixel::product::trash {

namespace {

using rpc::Call;

void require_organization(const Call& call) {
  if (call.caller.organization_id.empty()) api::fail(403, "42501", "Du gehörst zu keinem Betrieb.");
}

void require_admin(const Call& call, std::string_view procedure) {
  require_organization(call);
  if (!call.caller.is_admin) api::fail(403, "42501", "permission denied for function " + std::string(procedure));
}

// The table's own right to write deleted_at: the update rules that cover it, OR-ed.
std::string may_write_deleted_at(const api::Policy& policy) {
  std::string rules;
  for (const auto& rule : policy.updates)
    if (rule.columns.contains("deleted_at")) rules += (rules.empty() ? "(" : " OR (") + rule.using_predicate + ")";
  return rules.empty() ? "1 = 0" : rules;
}

// Back from the trash: the caller's own row (or any, for admins and poliers) of the
// organisation, with the table's right to write deleted_at; the server's columns follow as
// for any write, then the table's check and its row guards (a closed month) hold the row.
boost::json::value restore_trash_item(Call& call) {
  std::string type = rpc::text_param(call, "p_type");
  std::string id = rpc::uuid_param(call, "p_id");
  require_organization(call);
  Kind kind = kind_of(call, type);
  if (!row_meets(call, kind, in_trash(kind, call.caller) + " AND (" + may_write_deleted_at(kind.policy) + ")", id))
    api::fail(403, "42501", "Diesen Eintrag kannst du nicht wiederherstellen.");

  const rest::ServerValues server{call.caller.user_id, schema::now_timestamp(), &call.caller};
  boost::json::object cleared;
  cleared["deleted_at"] = nullptr;
  boost::json::object values = rest::update_values(kind.policy, server, cleared);
  std::string set;
  db::Params params;
  for (const auto& [name, value] : values) {
    const schema::Column* column = kind.table.column(name);
    if (!column) continue;
    set += (set.empty() ? "" : ", ") + rest::quote_identifier(name) + " = ?";
    params.push_back(schema::value_from_json(*column, value));
  }
  params.push_back(id);
  call.session.query("UPDATE " + rest::quote_identifier(kind.table.name) + " SET " + set + " WHERE id = ?", params);

  if (kind.policy.update_check && !row_meets(call, kind, *kind.policy.update_check, id))
    api::fail(403, "42501", "Diesen Eintrag kannst du nicht wiederherstellen.");
  api::check_guards(call.session, kind.policy, call.caller, api::GuardMoment::after, {id}, {"deleted_at"});
  return nullptr;
}

// One row of the organisation's trash, for good.
boost::json::value delete_trash_item(Call& call) {
  std::string type = rpc::text_param(call, "p_type");
  std::string id = rpc::uuid_param(call, "p_id");
  require_admin(call, "delete_trash_item");
  Kind kind = kind_of(call, type);
  if (!row_meets(call, kind, in_trash(kind, call.caller), id))
    api::fail(404, "P0002", "Der Eintrag ist nicht (mehr) im Papierkorb.");
  remove_rows(call, kind, in_trash(kind, call.caller), {"r0.id = ?", {id}}, true);
  return nullptr;
}

// Everything in the organisation's trash, for good; answers how many rows went.
boost::json::value empty_trash(Call& call) {
  require_admin(call, "empty_trash");
  std::int64_t removed = 0;
  for (const auto& kind : existing_kinds(call.catalog)) removed += remove_rows(call, kind, in_trash(kind, call.caller), {}, true);
  return boost::json::value(removed);
}

// What has lain in the organisation's trash longer than 30 days; anyone of the organisation
// may ask, since the screen asks on every visit. Answers how many rows went.
boost::json::value purge_all_expired_trash(Call& call) {
  std::string organization = rpc::uuid_param(call, "p_org_id");
  require_organization(call);
  if (organization != call.caller.organization_id)
    api::fail(403, "42501", "permission denied for function purge_all_expired_trash");
  std::int64_t removed = 0;
  for (const auto& kind : existing_kinds(call.catalog)) {
    if (kind.table.name == "time_entries") {
      removed += time::purge_expired_entries(call.session, organization);
      continue;
    }
    removed += remove_rows(call, kind, in_scope(kind) + " AND {t}.deleted_at IS NOT NULL",
                           {"r0.deleted_at < ?", {time::thirty_days_ago()}}, false);
  }
  return boost::json::value(removed);
}

}  // namespace

void register_procedures(rpc::Registry& registry) {
  registry.add("restore_trash_item", {false, restore_trash_item});
  registry.add("delete_trash_item", {false, delete_trash_item});
  registry.add("empty_trash", {false, empty_trash});
  registry.add("purge_all_expired_trash", {false, purge_all_expired_trash});
}

}  // namespace brixel::product::trash
