#include "api/predicates.hpp"
#include "product/time/area.hpp"

namespace brixel::product::time {

using namespace api::predicates;
using api::Policy;
using api::ServerColumn;

void add_policies(api::PolicySet& all) {
  using Source = ServerColumn::Source;
  Policy closures = table_policy("month_closures");
  closures.select = in_org;
  closures.insert_check = in_org + " AND " + is_admin;
  // Closing a month that is already closed (an upsert) changes nothing of it.
  closures.updates = {{in_org + " AND " + is_admin, {}}};
  closures.update_check = in_org;
  closures.delete_using = in_org + " AND " + is_admin;
  closures.server_columns.insert = {{"locked_by", Source::caller}, {"locked_at", Source::now}};
  all.add(closures);

  const std::set<std::string> entry_columns = {
      "user_id", "project_id", "date", "from_time", "to_time", "pause_min", "site", "note",
      "taetigkeit", "category_id", "rapport", "machine_entries", "deleted_at", "invoice_id"};
  const std::string own_or_managed =
      in_org + " AND ({t}.user_id = :uid OR {t}.created_by = :uid OR " + is_manager + ")";
  // Members write only their own hours; foremen and admins also those of others.
  const std::string for_self_or_managed = in_org + " AND ({t}.user_id = :uid OR " + is_manager + ")";
  Policy entries = table_policy("time_entries");
  entries.select = in_org;
  entries.insert_check = for_self_or_managed;
  entries.updates = {{own_or_managed, entry_columns}};
  entries.update_check = for_self_or_managed;
  entries.delete_using = own_or_managed;
  // Who wrote, changed and deleted an entry, and when, is the server's to say. A replacement
  // row of an edited day sheet arrives marked as changed; deleting, restoring and invoicing
  // are no changes of the entry.
  const std::set<std::string> no_change = {"deleted_at", "invoice_id"};
  entries.server_columns.insert = {{"created_by", Source::caller},
                                   {"created_at", Source::now},
                                   {"modified_by", Source::caller, "", true},
                                   {"modified_at", Source::now, "", true},
                                   {"deleted_by", Source::caller, "deleted_at"}};
  entries.server_columns.update = {{"modified_by", Source::caller, "", false, no_change},
                                   {"modified_at", Source::now, "", false, no_change},
                                   {"deleted_by", Source::caller, "deleted_at"}};
  all.add(entries);

  // The change log is append-only; the one update is detaching a row from its entry.
  Policy changes = table_policy("time_entry_changes");
  changes.select = in_org;
  changes.insert_check = in_org;
  changes.updates = {{in_org, {"entry_id"}}};
  changes.update_check = in_org + " AND {t}.entry_id IS NULL";
  changes.server_columns.insert = {{"changed_by", Source::caller}, {"created_at", Source::now}};
  all.add(changes);

}

}  // namespace brixel::product::time
