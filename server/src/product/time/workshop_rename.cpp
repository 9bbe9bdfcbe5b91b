// Renaming the workshop: the organisation's setting and every live entry without a project
// booked on the old name, in one transaction with a change row per entry. The entries are
// checked against the time_entries guards; one refused entry refuses the whole rename.
#include "api/error.hpp"
#include "api/row_guards.hpp"
#include "brixel/stamp/records.hpp"
#include "product/time/area.hpp"
#include "product/time/entry_rows.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"

namespace brixel::product::time {

boost::json::value rename_workshop(rpc::Call& call) {
  std::string new_name = stamp::werkstattName(rpc::text_param(call, "p_new_name"));
  std::string expected = rpc::text_param(call, "p_old_name", false);
  if (call.caller.organization_id.empty() || !call.caller.is_admin)
    api::fail(403, "42501", "Nur Admins können diese Einstellung ändern");
  const std::string& org = call.caller.organization_id;

  auto stored = call.session.query("SELECT werkstatt_name FROM organizations WHERE id = ?", {org});
  const auto* stored_name = stored.rows.empty() ? nullptr : std::get_if<std::string>(&stored.rows[0][0]);
  std::string old_name = stamp::werkstattName(stored_name ? *stored_name : "");
  // The caller renames the name it saw, not one changed in between.
  if (!expected.empty() && stamp::werkstattName(expected) != old_name)
    api::fail(409, "40001", "Der Werkstatt-Name wurde inzwischen geändert („" + old_name + "“). Bitte neu laden.");

  boost::json::object result{{"old_name", old_name}, {"new_name", new_name}, {"renamed", 0}};
  if (new_name == old_name) return result;

  auto found = call.session.query(
      "SELECT id FROM time_entries WHERE organization_id = ? AND project_id IS NULL AND site = ? AND deleted_at IS NULL "
      "ORDER BY date, from_time, id",
      {org, old_name});
  std::vector<std::string> ids;
  for (const auto& row : found.rows) ids.push_back(std::get<std::string>(row[0]));
  auto rows = stored_rows(call, ids);

  const api::Policy& policy = entries_policy();
  api::check_guards(call.session, policy, call.caller, api::GuardMoment::before, ids, {"site"});
  const std::string now = schema::now_timestamp();
  call.session.query("UPDATE organizations SET werkstatt_name = ? WHERE id = ?", {new_name, org});
  for (const auto& id : ids) {
    EntryRow row = rows.at(id);
    auto before = logged_fields(row);
    row.values["site"] = new_name;
    update_entry(call, row, now);
    auto changes = hours::aenderungsFelder(before, logged_fields(row));
    const auto* date = std::get_if<std::string>(&row.values.at("date"));
    log_change(call, id, date ? *date : "", before.userId, hours::aenderungsJson(changes, false),
               hours::aenderungsJson(changes, true), now);
  }
  api::check_guards(call.session, policy, call.caller, api::GuardMoment::after, ids, {"site"});
  result["renamed"] = ids.size();
  return result;
}

}  // namespace brixel::product::time
