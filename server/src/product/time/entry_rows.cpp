/*
 * Holds the steps the hour procedures share over time_entries. A sent JSON entry becomes an
 * EntryRow through read_entry, which fills defaults, normalises blanks and checks it against the
 * hour rules and the caller's organisation; stored rows are loaded through one column list whose
 * positions row_of relies on. Rows are compared and described for the change log, then written by
 * insert, update or soft delete, with check_before run on the stored ids before a write and
 * check_after on the written ids after it. Every value reaches SQL as a bound parameter.
 */
#include "product/time/entry_rows.hpp"

#include <cmath>

#include "api/error.hpp"
#include "api/policy_compiler.hpp"
#include "api/row_guards.hpp"
#include "brixel/hours/form_rules.hpp"
#include "brixel/text/js_number.hpp"
#include "product/time/area.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::time {

// Order matters: row_of reads these from result index 6 on, and insert_entry and update_entry bind
// them in this order.
const std::vector<std::string> ENTRY_COLUMNS = {"project_id", "from_time", "to_time",     "pause_min", "site",
                                                "note",       "taetigkeit", "category_id", "rapport",   "machine_entries"};

namespace {

// Text columns where a NULL read from the entry is stored as an empty string instead.
const std::vector<std::string> TEXT_COLUMNS = {"site", "note", "taetigkeit"};

[[noreturn]] void reject(std::string message) { api::fail(400, "P0001", std::move(message)); }

// Integers become decimal text (7 gives "7"); NULL, doubles and any other type give "".
std::string text_of(const db::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return {};
}

// A double is truncated toward zero (12.9 gives 12); NULL or text gives 0.
std::int64_t integer_of(const db::Value& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
  return 0;
}

// The table name is concatenated into the SQL, so only fixed names are passed (projects and
// stunden_categories here); soft_delete adds the deleted_at filter.
bool exists_in_org(const rpc::Call& call, const std::string& table, const db::Value& id, bool soft_delete) {
  return !call.session
              .query("SELECT 1 FROM " + table + " WHERE id = ? AND organization_id = ?" +
                         (soft_delete ? " AND deleted_at IS NULL" : ""),
                     {id, call.caller.organization_id})
              .empty();
}

// The JSON columns compare by content: an engine may store them in another spelling.
bool same(const schema::Column& column, const db::Value& a, const db::Value& b) {
  // Non-JSON columns and pairs where either side is not text compare by plain equality; text that
  // fails to parse on either side falls back to comparing the raw strings, so '{"a":1}' and '{"a":
  // 1}' are equal but two unparsable spellings are not.
  if (column.type != schema::Type::json) return a == b;
  const auto* left = std::get_if<std::string>(&a);
  const auto* right = std::get_if<std::string>(&b);
  if (!left || !right) return a == b;
  boost::system::error_code e1, e2;
  auto x = boost::json::parse(*left, e1);
  auto y = boost::json::parse(*right, e2);
  return !e1 && !e2 ? x == y : *left == *right;
}

std::string select_list() {
  // Six fixed columns at indexes 0 to 5, then ENTRY_COLUMNS from index 6.
  std::string list = "id, user_id, date, invoice_id, organization_id, deleted_at";
  for (const auto& column : ENTRY_COLUMNS) list += ", " + column;
  return list;
}

// Index 0 is the id and index 3 the invoice id, both "" when NULL; the five fixed columns after
// the id also go into values, so invoice_id appears in both places.
EntryRow row_of(const db::Result& result, std::size_t r) {
  EntryRow row;
  row.id = result.text(r, 0).value_or("");
  row.invoice_id = result.text(r, 3).value_or("");
  const char* fixed[] = {"user_id", "date", "invoice_id", "organization_id", "deleted_at"};
  for (std::size_t c = 0; c < 5; ++c) row.values[fixed[c]] = result.rows[r][c + 1];
  for (std::size_t c = 0; c < ENTRY_COLUMNS.size(); ++c) row.values[ENTRY_COLUMNS[c]] = result.rows[r][c + 6];
  return row;
}

// One placeholder per id, each pushed to params in the same order; callers return early on an
// empty list.
std::string in_list(const std::vector<std::string>& ids, db::Params& params) {
  std::string in;
  for (const auto& id : ids) {
    in += in.empty() ? "?" : ", ?";
    params.push_back(id);
  }
  return in;
}

// Rows among `ids` for which `predicate` of the time_entries policy is not true.
bool any_broken(const rpc::Call& call, const std::string& predicate, const std::vector<std::string>& ids) {
  // write_rule compiles the predicate for the alias e0 and appends its parameters first, which is
  // why the ids must follow.
  db::Params params;
  std::string check = api::write_rule(predicate, call.caller, "e0", params);
  std::string in = in_list(ids, params);
  // Parameters in the order of the text: the predicate's, then the ids.
  auto result = call.session.query(
      "SELECT COUNT(*) FROM time_entries AS e0 WHERE NOT COALESCE(" + check + ", FALSE) AND e0.id IN (" + in + ")",
      params);
  // COALESCE makes a NULL predicate count as broken; ids with no stored row are not counted.
  return result.integer(0, 0).value_or(0) > 0;
}

}  // namespace

// Defaults cover every entry column except the two clocks, which are filled after the loop, so a
// sent entry may omit any field.
EntryRow read_entry(const rpc::Call& call, const boost::json::value& item, std::string_view parameter) {
  if (!item.is_object())
    api::fail(400, "22P02", "invalid input for parameter " + std::string(parameter) + ": an entry is not an object");
  const schema::Table& table = *call.catalog.table("time_entries");
  EntryRow row;
  row.values = {{"project_id", db::Null{}}, {"pause_min", std::int64_t{0}}, {"site", std::string()},
                {"note", std::string()},    {"taetigkeit", std::string()},  {"category_id", db::Null{}},
                {"rapport", db::Null{}},    {"machine_entries", db::Null{}}};
  for (const auto& [key, value] : item.as_object()) {
    if (key == "id") {
      row.id = text_of(schema::value_from_json(*table.column("id"), value));
      continue;
    }
    if (std::ranges::find(ENTRY_COLUMNS, key) == ENTRY_COLUMNS.end())
      api::fail(400, "22P02",
                "invalid input for parameter " + std::string(parameter) + ": unknown field \"" + std::string(key) + "\"");
    db::Value stored;
    // Text such as "30 min" counts as 30; a NaN from readLeadingInt counts as 0.
    if (key == "pause_min" && value.is_string()) {
      // A form's pause text counts by its leading integer.
      double pause = text::readLeadingInt(value.as_string());
      stored = std::int64_t{std::isnan(pause) ? 0 : static_cast<std::int64_t>(pause)};
    } else if ((key == "rapport" || key == "machine_entries") && value.is_array() && value.as_array().empty()) {
      stored = db::Null{};
    } else if ((key == "project_id" || key == "category_id") && value.is_string() && value.as_string().empty()) {
      stored = db::Null{};
    } else {
      stored = schema::value_from_json(*table.column(key), value);
    }
    if (std::holds_alternative<db::Null>(stored) && std::ranges::find(TEXT_COLUMNS, key) != TEXT_COLUMNS.end())
      stored = std::string();
    row.values[std::string(key)] = std::move(stored);
  }
  // An id whose conversion gives neither text nor an integer also ends up empty and is refused
  // here.
  if (row.id.empty()) api::fail(400, "22P02", "invalid input for parameter " + std::string(parameter) + ": entry without id");
  for (const char* clock : {"from_time", "to_time"})
    if (!row.values.contains(clock)) row.values[clock] = std::string();
  // The rule sees missing clocks as "" and the pause truncated to int.
  if (auto problem = hours::eintragFehler(text_of(row.values["from_time"]), text_of(row.values["to_time"]),
                                          static_cast<int>(integer_of(row.values["pause_min"]))))
    reject(*problem);
  // The project must be live and of the caller's organisation; the category only needs to be of
  // it.
  if (!std::holds_alternative<db::Null>(row.values["project_id"]) &&
      !exists_in_org(call, "projects", row.values["project_id"], true))
    reject("Das Projekt wurde nicht gefunden.");
  if (!std::holds_alternative<db::Null>(row.values["category_id"]) &&
      !exists_in_org(call, "stunden_categories", row.values["category_id"], false))
    reject("Die Kategorie wurde nicht gefunden.");
  return row;
}

void require_person(const rpc::Call& call, const std::string& user_id) {
  const std::string& org = call.caller.organization_id;
  // The guest-worker query runs only when no member profile matches.
  bool found = !call.session.query("SELECT 1 FROM profiles WHERE id = ? AND organization_id = ?", {user_id, org}).empty() ||
               !call.session.query("SELECT 1 FROM org_guest_workers WHERE id = ? AND organization_id = ?", {user_id, org})
                    .empty();
  if (!found) reject("Die Person gehört nicht zu diesem Betrieb.");
}

std::vector<EntryRow> live_rows(const rpc::Call& call, const std::string& user_id, const std::string& date) {
  // Scoped to the caller's organisation and to live rows; id orders entries that start at the same
  // time.
  auto result = call.session.query("SELECT " + select_list() +
                                       " FROM time_entries WHERE organization_id = ? AND user_id = ? AND date = ? AND "
                                       "deleted_at IS NULL ORDER BY from_time, id",
                                   {call.caller.organization_id, user_id, date});
  std::vector<EntryRow> rows;
  for (std::size_t r = 0; r < result.rows.size(); ++r) rows.push_back(row_of(result, r));
  return rows;
}

// No organisation or deleted filter, and ids with no row are simply absent from the map; an empty
// list runs no query.
std::map<std::string, EntryRow> stored_rows(const rpc::Call& call, const std::vector<std::string>& ids) {
  std::map<std::string, EntryRow> rows;
  if (ids.empty()) return rows;
  db::Params params;
  std::string in = in_list(ids, params);
  auto result = call.session.query("SELECT " + select_list() + " FROM time_entries WHERE id IN (" + in + ")", params);
  for (std::size_t r = 0; r < result.rows.size(); ++r) {
    EntryRow row = row_of(result, r);
    rows.emplace(row.id, std::move(row));
  }
  return rows;
}

// Both rows must hold every ENTRY_COLUMNS key, which read_entry and row_of each provide; user_id
// and date are not compared.
bool differs(const rpc::Call& call, const EntryRow& a, const EntryRow& b) {
  const schema::Table& table = *call.catalog.table("time_entries");
  for (const auto& column : ENTRY_COLUMNS)
    if (!same(*table.column(column), a.values.at(column), b.values.at(column))) return true;
  return false;
}

// The row must carry user_id, which row_of sets and read_entry does not; a NULL category logs as
// "".
hours::EntryFields logged_fields(const EntryRow& row) {
  auto text = [&](const char* column) { return text_of(row.values.at(column)); };
  return {text("from_time"), text("to_time"),    static_cast<int>(integer_of(row.values.at("pause_min"))),
          text("site"),      text("note"),       text("taetigkeit"),
          text("category_id"), text("user_id")};
}

// row.values must already hold user_id and date, which read_entry leaves to the caller; created_by
// is always the caller.
void insert_entry(const rpc::Call& call, const EntryRow& row, bool edited, const std::string& now) {
  std::string names = "id, organization_id, user_id, date, created_by, created_at, modified_by, modified_at";
  db::Params params = {row.id,          call.caller.organization_id, row.values.at("user_id"), row.values.at("date"),
                       call.caller.user_id, now};
  // An unedited insert leaves modified_by and modified_at NULL, an edited one stamps the caller
  // and now.
  params.push_back(edited ? db::Value{call.caller.user_id} : db::Value{db::Null{}});
  params.push_back(edited ? db::Value{now} : db::Value{db::Null{}});
  // Eight placeholders for the fixed columns, then one per entry column in ENTRY_COLUMNS order.
  std::string marks = "?, ?, ?, ?, ?, ?, ?, ?";
  for (const auto& column : ENTRY_COLUMNS) {
    names += ", " + column;
    marks += ", ?";
    params.push_back(row.values.at(column));
  }
  call.session.query("INSERT INTO time_entries (" + names + ") VALUES (" + marks + ")", params);
}

// Every update stamps modified_by and modified_at; user_id, date and organisation stay as stored,
// and the WHERE holds only the id.
void update_entry(const rpc::Call& call, const EntryRow& row, const std::string& now) {
  std::string set = "modified_by = ?, modified_at = ?";
  db::Params params = {call.caller.user_id, now};
  for (const auto& column : ENTRY_COLUMNS) {
    set += ", " + column + " = ?";
    params.push_back(row.values.at(column));
  }
  params.push_back(row.id);
  call.session.query("UPDATE time_entries SET " + set + " WHERE id = ?", params);
}

// A soft delete: the row stays with deleted_at set and drops out of live_rows.
void trash_entry(const rpc::Call& call, const std::string& id, const std::string& now) {
  call.session.query("UPDATE time_entries SET deleted_at = ?, deleted_by = ? WHERE id = ?",
                     {now, call.caller.user_id, id});
}

// Meant for the stored ids before the write: the first update policy's using predicate, then the
// before-guards; a failing row answers 403.
void check_before(const rpc::Call& call, const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  const api::Policy& policy = entries_policy();
  if (any_broken(call, policy.updates.front().using_predicate, ids))
    api::fail(403, "42501", "Du darfst die Stunden dieser Person nicht ändern.");
  api::check_guards(call.session, policy, call.caller, api::GuardMoment::before, ids);
}

// Meant for the written ids after the write: the policy's update_check, which must be set, then
// the after-guards; the message mirrors the database's row-level security wording.
void check_after(const rpc::Call& call, const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  const api::Policy& policy = entries_policy();
  if (any_broken(call, *policy.update_check, ids))
    api::fail(403, "42501", "new row violates row-level security policy for table \"time_entries\"");
  api::check_guards(call.session, policy, call.caller, api::GuardMoment::after, ids);
}

// old_values and new_values arrive already serialised; empty entry_id or user_id is stored as
// NULL.
void log_change(const rpc::Call& call, const std::string& entry_id, const std::string& date,
                const std::string& user_id, const std::string& old_values, const std::string& new_values,
                const std::string& now) {
  // Each call adds a new row with a fresh id; nothing here updates or replaces an earlier log row.
  call.session.query(
      "INSERT INTO time_entry_changes (id, entry_id, organization_id, changed_by, date, user_id, old_values, "
      "new_values, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {crypto::random_uuid(), entry_id.empty() ? db::Value{db::Null{}} : db::Value{entry_id}, call.caller.organization_id,
       call.caller.user_id, date, user_id.empty() ? db::Value{db::Null{}} : db::Value{user_id}, old_values, new_values,
       now});
}

}  // namespace brixel::product::time
