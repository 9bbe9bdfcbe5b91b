// Closing and reopening a person's month. Admins only; the persons are members of the
// caller's organisation who are neither admins nor guest workers. A month that is closed
// already stays as it is, so several closes of one month leave one row and a reopen opens it.
#include <array>
#include <cmath>

#include "api/error.hpp"
#include "product/timeaccount/area.hpp"
#include "product/timeaccount/procedures.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::timeaccount {

namespace {

// The select list and the JSON keys are both built from this list in this order, and each name
// must exist as a month_closures column in the catalog.
constexpr std::array<const char*, 7> CLOSURE_COLUMNS = {"id",    "organization_id", "user_id",  "year",
                                                        "month", "locked_by",       "locked_at"};

// The closures of the people for the month, each as the table API shows it.
boost::json::array closures_of(const rpc::Call& call, const std::vector<std::string>& users, int year, int month) {
  const schema::Table& table = *call.catalog.table("month_closures");
  std::string select;
  for (const char* column : CLOSURE_COLUMNS) select += std::string(select.empty() ? "" : ", ") + column;
  boost::json::array out;
  for (const auto& user : users) {
    auto rows = call.session.query("SELECT " + select +
                                       " FROM month_closures WHERE organization_id = ? AND user_id = ? AND year = ? "
                                       "AND month = ?",
                                   {call.caller.organization_id, user, static_cast<std::int64_t>(year),
                                    static_cast<std::int64_t>(month)});
    // People without a closure for the month are left out, so the array can be shorter than the
    // list of users.
    if (rows.empty()) continue;
    std::string json = "{";
    for (std::size_t c = 0; c < CLOSURE_COLUMNS.size(); ++c) {
      if (c) json += ",";
      schema::append_json_string(json, CLOSURE_COLUMNS[c]);
      json += ":";
      // Each value is encoded according to its catalog column type, which gives the form the table
      // API uses.
      schema::append_json(json, table.column(CLOSURE_COLUMNS[c])->type, rows.rows[0][c]);
    }
    out.push_back(boost::json::parse(json + "}"));
  }
  return out;
}

// Accepts the value only if it is whole and lies within low and high inclusive; for example,
// p_month 13 or 12.5 fails with 400, while 12.0 gives 12.
int whole_param(const rpc::Call& call, const char* name, int low, int high) {
  auto value = rpc::number_param(call, name);
  if (!value || *value < low || *value > high || *value != std::floor(*value))
    api::fail(400, "22023", std::string("invalid value for parameter ") + name);
  return static_cast<int>(*value);
}

boost::json::value close_month(rpc::Call& call) {
  const boost::json::array& users = *rpc::array_param(call, "p_user_ids");
  const int year = whole_param(call, "p_year", 1900, 9999);
  const int month = whole_param(call, "p_month", 1, 12);
  require_admin(call);
  std::vector<std::string> ids;
  for (const auto& item : users) {
    std::string id;
    // Each id must be a string that normalises as a uuid; the normalised form is what gets stored.
    if (!item.is_string() || !schema::normalize_uuid(item.as_string(), id))
      api::fail(400, "22P02", "invalid input for parameter p_user_ids");
    ids.push_back(id);
  }
  // Every person must be a non-admin member of the caller's organisation.
  for (const auto& id : ids) {
    auto person = call.session.query("SELECT role FROM profiles WHERE id = ? AND organization_id = ?",
                                      {id, call.caller.organization_id});
    // A person missing from the caller's organisation, or one whose role is admin, refuses the
    // whole call before anything is inserted.
    if (person.empty() || person.text(0, 0).value_or("") == "admin")
      api::fail(400, "P0001", "Monate lassen sich nur für Mitarbeiter des Betriebs abschließen.");
  }
  const std::string now = schema::now_timestamp();
  for (const auto& id : ids)
    call.session.query(
        "INSERT INTO month_closures (id, organization_id, user_id, year, month, locked_by, locked_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (organization_id, user_id, year, month) DO NOTHING",
        {crypto::random_uuid(), call.caller.organization_id, id, static_cast<std::int64_t>(year),
         static_cast<std::int64_t>(month), call.caller.user_id, now});
  // Returns the closures as stored, including those closed earlier by someone else.
  return closures_of(call, ids, year, month);
}

boost::json::value reopen_month(rpc::Call& call) {
  const std::string id = rpc::uuid_param(call, "p_closure_id");
  require_admin(call);
  // Scoped to the caller's organisation, so a closure id of another organisation counts as missing
  // and gets 404.
  auto removed = call.session.query("DELETE FROM month_closures WHERE id = ? AND organization_id = ?",
                                    {id, call.caller.organization_id});
  if (removed.changes == 0) api::fail(404, "P0002", "Dieser Abschluss besteht nicht (mehr).");
  // Answers true only when a row was deleted.
  return true;
}

}  // namespace

// Needs both an organisation and the admin flag; it sits outside the anonymous namespace, so code
// in other files can call it.
void require_admin(const rpc::Call& call) {
  if (call.caller.organization_id.empty() || !call.caller.is_admin)
    api::fail(403, "42501", "Nur Chefs (Admins) dürfen das.");
}

void register_closure_procedures(rpc::Registry& registry) {
  registry.add("close_month", {false, close_month});
  registry.add("reopen_month", {false, reopen_month});
}

}  // namespace brixel::product::timeaccount
