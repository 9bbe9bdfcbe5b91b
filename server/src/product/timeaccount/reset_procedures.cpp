// The fresh start: every chosen scope's rows dated before the cut-off go to the trash and the
// reset is recorded, all in one transaction; its undo brings back the recorded rows that are
// still there and says how many the trash purge removed meanwhile.
#include "api/error.hpp"
#include "brixel/timeaccount/timeaccount.hpp"
#include "product/timeaccount/area.hpp"
#include "product/timeaccount/procedures.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::timeaccount {

namespace {

using brixel::timeaccount::ResetUmfang;

// No IN list holds more than 200 ids, so each batched statement binds at most 200 id placeholders
// after its leading parameters.
constexpr std::size_t BATCH = 200;

// Billed hours never go to the trash.
std::string live_before_cutoff(const ResetUmfang& scope) {
  // Binds two parameters in this order: the organisation, then the cut-off. Rows already in the
  // trash are left out, so they keep their own deletion stamp and are not recorded by this reset.
  std::string where = "organization_id = ? AND deleted_at IS NULL AND " + std::string(scope.column) + " < ?";
  // Only time entries carry an invoice link; for them, rows with any invoice_id are kept out of
  // the reset.
  if (scope.table == "time_entries") where += " AND invoice_id IS NULL";
  return where;
}

// For example, n = 3 gives "?, ?, ?". in_batches never asks for n = 0, because its loop does not
// run on an empty id list.
std::string placeholders(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

// Runs `sql` with "IN (…)" over the ids in batches; answers the number of rows it changed.
std::int64_t in_batches(rpc::Call& call, const std::string& head, const std::vector<std::string>& ids,
                        const db::Params& leading) {
  // `head` must end in a WHERE clause, because " AND id IN (…)" is appended to it. Its own
  // placeholders bind to `leading`, and the ids follow in the same order. For example, 450 ids run
  // as batches of 200, 200 and 50. An empty list runs no statement and answers 0.
  std::int64_t changed = 0;
  for (std::size_t at = 0; at < ids.size(); at += BATCH) {
    const std::size_t n = std::min(BATCH, ids.size() - at);
    db::Params params = leading;
    for (std::size_t i = 0; i < n; ++i) params.emplace_back(ids[at + i]);
    changed += call.session.query(head + " AND id IN (" + placeholders(n) + ")", params).changes;
  }
  return changed;
}

// The parameters are read before the admin check, so a malformed request is refused before the
// caller is checked.
boost::json::value reset_data(rpc::Call& call) {
  const std::string cutoff = rpc::text_param(call, "p_cutoff_date");
  const boost::json::array& sent = *rpc::array_param(call, "p_scopes");
  require_admin(call);
  std::vector<std::string> scopes;
  for (const auto& item : sent) {
    // A single non-string entry refuses the whole request.
    if (!item.is_string()) api::fail(400, "22P02", "invalid input for parameter p_scopes");
    std::string key(item.as_string());
    // Duplicates are dropped and first-seen order is kept, so ["a","b","a"] becomes ["a","b"].
    if (std::find(scopes.begin(), scopes.end(), key) == scopes.end()) scopes.push_back(key);
  }
  // A non-empty answer from resetFehler refuses the reset with that message.
  if (std::string error = brixel::timeaccount::resetFehler(scopes, cutoff); !error.empty())
    api::fail(400, "P0001", error);

  // One timestamp is shared by every row trashed here and by the reset record.
  const std::string now = schema::now_timestamp();
  const std::string& org = call.caller.organization_id;
  boost::json::array scope_json;
  boost::json::object counts, affected;
  for (const auto& key : scopes) {
    // Every key that passed resetFehler is taken to have an entry here, since the result is
    // dereferenced without a check.
    const ResetUmfang& scope = *brixel::timeaccount::resetUmfang(key);
    const std::string table(scope.table);
    // The ids are collected first, so the same list is both trashed and recorded in `affected` for
    // the undo.
    auto rows = call.session.query("SELECT id FROM " + table + " WHERE " + live_before_cutoff(scope), {org, cutoff});
    std::vector<std::string> ids;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) ids.push_back(rows.text(r, 0).value_or(""));
    in_batches(call, "UPDATE " + table + " SET deleted_at = ?, deleted_by = ? WHERE organization_id = ?", ids,
               {now, call.caller.user_id, org});
    scope_json.emplace_back(key);
    // `counts` is keyed by scope key, while `affected` is keyed by table name. The undo reads
    // `affected` by table name.
    counts[key] = static_cast<std::int64_t>(ids.size());
    boost::json::array list;
    for (const auto& id : ids) list.emplace_back(id);
    affected[table] = std::move(list);
  }
  // The record is written in the same transaction as the trashing, so a failure here also leaves
  // the rows untouched.
  const std::string id = crypto::random_uuid();
  call.session.query(
      "INSERT INTO data_resets (id, organization_id, performed_by, performed_at, cutoff_date, scope, counts, affected) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {id, org, call.caller.user_id, now, cutoff, boost::json::serialize(scope_json), boost::json::serialize(counts),
       boost::json::serialize(affected)});
  return boost::json::object{{"id", id}, {"counts", counts}};
}

// Reads the reset's recorded ids per table and clears the deletion stamp on those still present.
// It then marks the reset as undone, so it cannot be undone twice.
boost::json::value undo_data_reset(rpc::Call& call) {
  const std::string id = rpc::uuid_param(call, "p_reset_id");
  require_admin(call);
  const std::string& org = call.caller.organization_id;
  auto reset = call.session.query("SELECT affected, undone_at FROM data_resets WHERE id = ? AND organization_id = ?",
                                  {id, org});
  // A reset of another organisation is answered like a missing one.
  if (reset.empty()) api::fail(404, "P0002", "Diesen Reset gibt es nicht.");
  // A non-null undone_at means the reset was already undone.
  if (reset.text(0, 1)) api::fail(400, "P0001", "Dieser Reset wurde bereits rückgängig gemacht.");
  boost::json::object restored, purged;
  bool complete = true;
  const boost::json::value recorded = boost::json::parse(reset.text(0, 0).value_or("{}"));
  // Every known scope is visited, and those with no array recorded under their table are skipped.
  // Results are keyed by scope key.
  for (const auto& scope : brixel::timeaccount::RESET_UMFAENGE) {
    const auto* list = recorded.as_object().if_contains(scope.table);
    if (!list || !list->is_array()) continue;
    std::vector<std::string> ids;
    for (const auto& v : list->as_array())
      if (v.is_string()) ids.emplace_back(v.as_string());
    const std::int64_t back = in_batches(
        call, "UPDATE " + std::string(scope.table) + " SET deleted_at = NULL, deleted_by = NULL WHERE organization_id = ?",
        ids, {org});
    // Rows purged from the trash since the reset can no longer be changed. For example, 10
    // recorded ids with 7 restored give 3 purged, and complete becomes false.
    const std::int64_t gone = static_cast<std::int64_t>(ids.size()) - back;
    restored[scope.key] = back;
    purged[scope.key] = gone;
    if (gone > 0) complete = false;
  }
  // Setting undone_at is what makes the check above refuse a second undo.
  call.session.query("UPDATE data_resets SET undone_at = ?, undone_by = ? WHERE id = ?",
                     {schema::now_timestamp(), call.caller.user_id, id});
  return boost::json::object{{"restored", restored}, {"purged", purged}, {"complete", complete}};
}

}  // namespace

void register_reset_procedures(rpc::Registry& registry) {
  registry.add("reset_data", {false, reset_data});
  registry.add("undo_data_reset", {false, undo_data_reset});
}

// Registers the closure procedures and the reset procedures together.
void register_procedures(rpc::Registry& registry) {
  register_closure_procedures(registry);
  register_reset_procedures(registry);
}

}  // namespace brixel::product::timeaccount
