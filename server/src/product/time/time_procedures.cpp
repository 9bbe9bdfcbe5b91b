// The day sheet, the crew save and the trash purge. Each runs in one write transaction, checks
// its rows against the time_entries policy (rights, closed months, billed entries) and writes
// its change-log rows in the same transaction: nothing is stored when any step is refused.
#include <chrono>
#include <set>

#include "api/error.hpp"
#include "product/time/area.hpp"
#include "product/time/entry_rows.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::time {

namespace {

using rpc::Call;

// Each of the three procedures below calls this only after reading its parameters, so a malformed
// parameter is reported before a missing organisation.
void require_organization(const Call& call) {
  if (call.caller.organization_id.empty())
    api::fail(403, "42501", "Du gehörst zu keinem Betrieb.");
}

std::vector<std::string> ids_of(const std::vector<EntryRow>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.id);
  return ids;
}

boost::json::array json_ids(const std::vector<std::string>& ids) {
  boost::json::array out;
  for (const auto& id : ids) out.emplace_back(id);
  return out;
}

void log_fields(const Call& call, const std::string& entry_id, const std::string& date, const std::string& user,
                const std::vector<hours::FieldChange>& changes, const std::string& now) {
  // An entry whose logged fields did not change gets no change row.
  if (changes.empty()) return;
  // The false form holds the old values of the changed fields and the true form the new ones, as
  // the one-sided logs for added and removed entries below show.
  log_change(call, entry_id, date, user, hours::aenderungsJson(changes, false), hours::aenderungsJson(changes, true), now);
}

// The caller's whole sheet of one date: entries whose id is stored stay and change in place,
// new ids are added, stored entries missing from the sheet go to the trash. Sent again, the
// same sheet changes nothing.
boost::json::value save_day(Call& call) {
  std::string date = rpc::date_param(call, "p_date");
  const boost::json::array& sent = *rpc::array_param(call, "p_entries");
  require_organization(call);
  const std::string& user = call.caller.user_id;

  std::vector<EntryRow> sheet;
  std::set<std::string> sheet_ids;
  for (const auto& item : sent) {
    EntryRow row = read_entry(call, item, "p_entries");
    row.values["user_id"] = user;
    row.values["date"] = date;
    // A repeated id fails the call with 400 before any stored row is read; for example, two sheet
    // rows that both carry id X are refused.
    if (!sheet_ids.insert(row.id).second)
      api::fail(400, "22P02", "invalid input for parameter p_entries: id " + row.id + " given twice");
    sheet.push_back(std::move(row));
  }
  // The caller's stored, not trashed, entries of this date; comparing the sheet with them sorts
  // each row into added, changed or removed.
  std::vector<EntryRow> previous = live_rows(call, user, date);
  std::vector<std::string> previous_list = ids_of(previous);
  std::set<std::string> previous_ids(previous_list.begin(), previous_list.end());
  // An id already used elsewhere (another day, person, the trash) is no entry of this sheet.
  for (const auto& [id, stored] : stored_rows(call, std::vector<std::string>(sheet_ids.begin(), sheet_ids.end())))
    if (!previous_ids.contains(id))
      api::fail(409, "23505", "duplicate key value violates unique constraint \"time_entries_pkey\"",
                "Key (id)=(" + id + ") already exists.");

  std::vector<EntryRow> added, changed;
  std::vector<std::pair<const EntryRow*, const EntryRow*>> kept;
  for (const auto& row : sheet) {
    // Rows are matched by id only, and a matched row counts as changed only when differs reports a
    // difference, so resending an identical sheet gives empty added, changed and removed lists.
    auto old = std::ranges::find(previous, row.id, &EntryRow::id);
    if (old == previous.end()) added.push_back(row);
    else if (differs(call, *old, row)) kept.emplace_back(&*old, &row), changed.push_back(row);
  }
  // Stored entries of the date whose id is missing from the sheet; they are moved to the trash,
  // not deleted.
  std::vector<const EntryRow*> removed;
  for (const auto& old : previous)
    if (!sheet_ids.contains(old.id)) removed.push_back(&old);

  // Only rows that already have a stored state (changed and removed) are checked before writing;
  // added rows have no prior state and are checked only afterwards.
  std::vector<std::string> before;
  for (const auto& row : changed) before.push_back(row.id);
  for (const auto* row : removed) before.push_back(row->id);
  check_before(call, before);

  // True when the date already had entries; insert_entry receives it, and it enables the pairing
  // log below, so the first save of a day writes no change rows.
  const bool edited = !previous.empty();
  // One timestamp serves every write and log row of this save.
  const std::string now = schema::now_timestamp();
  for (const auto* row : removed) trash_entry(call, row->id, now);
  for (const auto& row : changed) update_entry(call, row, now);
  for (const auto& row : added) insert_entry(call, row, edited, now);
  // The after-check covers the changed, removed and added ids.
  std::vector<std::string> after = before;
  for (const auto& row : added) after.push_back(row.id);
  check_after(call, after);

  // The log: fields changed in place; a removed entry paired by position with an added one
  // is a change; what remains was added or removed.
  for (const auto& [old, row] : kept)
    log_fields(call, row->id, date, user, hours::aenderungsFelder(logged_fields(*old), logged_fields(*row)), now);
  // Pairing example: with two removed and three added entries, removed[0] is logged against
  // added[0] and removed[1] against added[1], and added[2] is logged as a pure addition with an
  // empty before side.
  if (edited) {
    // Field set holding only the user id; it stands for the missing side of an unpaired addition
    // or removal.
    const hours::EntryFields none{.userId = user};
    std::size_t pairs = std::min(removed.size(), added.size());
    for (std::size_t i = 0; i < pairs; ++i)
      log_fields(call, added[i].id, date, user,
                 hours::aenderungsFelder(logged_fields(*removed[i]), logged_fields(added[i])), now);
    for (std::size_t i = pairs; i < added.size(); ++i) {
      auto fields = hours::aenderungsFelder(none, logged_fields(added[i]));
      log_change(call, added[i].id, date, user, "{}", hours::aenderungsJson(fields, true), now);
    }
    for (std::size_t i = pairs; i < removed.size(); ++i) {
      auto fields = hours::aenderungsFelder(logged_fields(*removed[i]), none);
      log_change(call, removed[i]->id, date, user, hours::aenderungsJson(fields, false), "{}", now);
    }
  }
  // ids lists the sheet's ids in the order sent; the counts describe this call only, so a repeated
  // identical sheet reports 0 added, 0 changed and 0 removed.
  return boost::json::object{{"date", date},
                             {"ids", json_ids(std::vector<std::string>(ids_of(sheet)))},
                             {"added", added.size()},
                             {"changed", changed.size()},
                             {"removed", removed.size()}};
}

// The crew row of one entry and person: the same client ids give the same row ids.
std::string crew_row_id(const std::string& entry_id, const std::string& user_id) {
  // Hashes the entry id and user id joined by a colon, so the same pair always gives the same row
  // id and a resent crew save finds the rows it stored before.
  std::string hash = crypto::sha256_hex(entry_id + ":" + user_id);
  // Puts '5' at the version position and one of 8, 9, a or b, chosen by the digit's low two bits,
  // at the variant position; the return then cuts the 32 hex digits 8-4-4-4-12 into UUID text.
  hash[12] = '5';
  hash[16] = "89ab"[std::stoi(hash.substr(16, 1), nullptr, 16) & 3];
  return hash.substr(0, 8) + "-" + hash.substr(8, 4) + "-" + hash.substr(12, 4) + "-" + hash.substr(16, 4) + "-" +
         hash.substr(20, 12);
}

// The only fields a per-person override may set; any other key fails the call with 400 instead of
// being ignored.
const std::set<std::string, std::less<>> override_fields = {"project_id", "from_time", "to_time", "pause_min",
                                                            "note",       "taetigkeit", "site"};

// The sheet's entry with a person's own values over it.
boost::json::object with_override(const boost::json::value& entry, const boost::json::object* overrides,
                                  const std::string& user) {
  // A non-object entry becomes an empty object here; the later read_entry call decides whether
  // that is accepted.
  boost::json::object merged = entry.is_object() ? entry.as_object() : boost::json::object{};
  // Without an overrides object, or without one for this user, the entry is returned unchanged.
  const boost::json::value* own = overrides ? overrides->if_contains(user) : nullptr;
  if (!own) return merged;
  if (!own->is_object()) api::fail(400, "22P02", "invalid input for parameter p_overrides");
  for (const auto& [key, value] : own->as_object()) {
    if (!override_fields.contains(key))
      api::fail(400, "22P02", "invalid input for parameter p_overrides: unknown field \"" + std::string(key) + "\"");
    // Override values replace the sheet's values key by key; fields that are not overridden keep
    // the sheet's value.
    merged[key] = value;
  }
  return merged;
}

// One crew day: the sheet for every listed person. People with entries that day are skipped
// with p_skip_existing, else their entries of the day go to the trash. All or nothing.
boost::json::value save_day_for_users(Call& call) {
  std::string date = rpc::date_param(call, "p_date");
  const boost::json::array& entries = *rpc::array_param(call, "p_entries");
  const boost::json::array& people = *rpc::array_param(call, "p_user_ids");
  const boost::json::object* overrides = rpc::object_param(call, "p_overrides", false);
  bool skip_existing = rpc::bool_param(call, "p_skip_existing").value_or(false);
  require_organization(call);
  // Overrides need exactly one sheet entry; an empty overrides object is accepted with any number
  // of entries.
  if (overrides && !overrides->empty() && entries.size() != 1)
    api::fail(400, "22P02", "invalid input for parameter p_overrides: only for a single entry");

  std::vector<std::string> users;
  // Each person id is parsed with the user_id column's type, and only string results are accepted.
  const schema::Column& uuid = *call.catalog.table("time_entries")->column("user_id");
  for (const auto& item : people) {
    db::Value id = schema::value_from_json(uuid, item);
    const auto* text = std::get_if<std::string>(&id);
    if (!text) api::fail(400, "22P02", "invalid input for parameter p_user_ids");
    // Repeated ids are dropped and keep their first position.
    if (std::ranges::find(users, *text) == users.end()) users.push_back(*text);
  }
  boost::json::object result{{"succeeded", boost::json::array{}}, {"skipped", boost::json::array{}},
                             {"failed", boost::json::array{}}};
  // With no people or no entries, the empty result is returned and nothing is written.
  if (users.empty() || entries.empty()) return result;

  std::vector<std::string> client_ids;
  // Each raw entry is read only for its client id; overrides do not matter for that.
  for (const auto& entry : entries) client_ids.push_back(read_entry(call, entry, "p_entries").id);
  std::vector<std::string> derived;
  for (const auto& user : users)
    for (const auto& id : client_ids) derived.push_back(crew_row_id(id, user));
  // If any derived row id is already stored, the call is treated as a repeat of an earlier one and
  // writes nothing.
  auto replay = stored_rows(call, derived);
  std::vector<std::string> succeeded, skipped;
  // On a repeat, a user counts as succeeded when the row derived from the first entry exists and
  // as skipped otherwise; failed always stays empty.
  if (!replay.empty()) {
    // Sent again: answer what the first call stored.
    for (const auto& user : users)
      (replay.contains(crew_row_id(client_ids.front(), user)) ? succeeded : skipped).push_back(user);
    result["succeeded"] = json_ids(succeeded);
    result["skipped"] = json_ids(skipped);
    return result;
  }

  std::vector<EntryRow> rows;
  std::vector<std::string> replaced;
  for (const auto& user : users) {
    // Runs for every listed user, including those skipped later, so one person that fails this
    // check fails the whole call.
    require_person(call, user);
    std::vector<EntryRow> existing = live_rows(call, user, date);
    // Without p_skip_existing, all of a person's entries of the date are replaced: their ids are
    // collected to be trashed below.
    if (!existing.empty() && skip_existing) {
      skipped.push_back(user);
      continue;
    }
    for (const auto& old : existing) replaced.push_back(old.id);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EntryRow row = read_entry(call, with_override(entries[i], overrides, user), "p_entries");
      // The derived id gives the same client entry a distinct row for each person.
      row.id = crew_row_id(client_ids[i], user);
      row.values["user_id"] = user;
      row.values["date"] = date;
      rows.push_back(std::move(row));
    }
    succeeded.push_back(user);
  }
  // Nothing is written until every person has been processed and the replaced entries have passed
  // the before-check.
  check_before(call, replaced);
  const std::string now = schema::now_timestamp();
  for (const auto& id : replaced) trash_entry(call, id, now);
  // Every crew row is inserted with the edited flag set, whatever the person had stored before.
  for (const auto& row : rows) insert_entry(call, row, true, now);
  std::vector<std::string> after = replaced;
  for (const auto& row : rows) after.push_back(row.id);
  check_after(call, after);

  if (!succeeded.empty()) {
    boost::json::object summary{{"action", "kolonne_stempeln"},
                                {"date", date},
                                {"user_count", succeeded.size()},
                                {"user_ids", json_ids(succeeded)}};
    // One summary row with empty entry and user ids records the crew save; the individual crew
    // rows get no change rows.
    log_change(call, "", date, "", "{}", boost::json::serialize(summary), now);
  }
  result["succeeded"] = json_ids(succeeded);
  result["skipped"] = json_ids(skipped);
  return result;
}

// Removes the organisation's entries that have been in the trash for more than 30 days; their
// change rows stay, detached.
boost::json::value purge_expired_time_entries(Call& call) {
  std::string organization = rpc::uuid_param(call, "p_org_id");
  require_organization(call);
  // Only the caller's own organisation can be purged; any other p_org_id fails with 403.
  if (organization != call.caller.organization_id)
    api::fail(403, "42501", "permission denied for function purge_expired_time_entries");
  return boost::json::value(purge_expired_entries(call.session, organization));
}

}  // namespace

// The stored form of the time 30 days ago.
std::string thirty_days_ago() {
  using namespace std::chrono;
  // Cut to microseconds so that the fraction passed on below lies between 0 and 999999.
  auto then = floor<microseconds>(system_clock::now() - days{30});
  auto day = floor<days>(then);
  year_month_day date{day};
  // Time since midnight of that day; for example, 10:00:05.25 gives 36005 seconds and 250000
  // microseconds.
  auto in_day = then - day;
  return schema::format_timestamp(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                                  static_cast<unsigned>(date.day()), duration_cast<seconds>(in_day).count(),
                                  static_cast<long>((in_day % seconds{1}).count()));
}

// First detaches the change-log rows of the entries about to be removed, so the log keeps them;
// both statements reuse the same where text and params and so select the same entries.
std::int64_t remove_entries(db::Session& session, const std::string& where, const db::Params& params) {
  session.query("UPDATE time_entry_changes SET entry_id = NULL WHERE entry_id IN (SELECT id FROM time_entries WHERE " +
                    where + ")",
                params);
  // Returns the number of deleted entries.
  return session.query("DELETE FROM time_entries WHERE " + where, params).changes;
}

// Only trashed entries older than thirty days and without an invoice go; a billed entry stays,
// even in the trash.
std::int64_t purge_expired_entries(db::Session& session, const std::string& organization) {
  return remove_entries(session,
                        "organization_id = ? AND deleted_at IS NOT NULL AND deleted_at < ? AND invoice_id IS NULL",
                        {organization, thirty_days_ago()});
}

// rename_workshop is defined in workshop_rename.cpp and registered here with the others.
void register_procedures(rpc::Registry& registry) {
  registry.add("save_day", {false, save_day});
  registry.add("save_day_for_users", {false, save_day_for_users});
  registry.add("purge_expired_time_entries", {false, purge_expired_time_entries});
  registry.add("rename_workshop", {false, rename_workshop});
}

}  // namespace brixel::product::time
