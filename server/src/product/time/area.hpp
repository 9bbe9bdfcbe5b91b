#pragma once
#include <string_view>

#include "product/area.hpp"

// Working hours: time entries, their change log, closed months, hour and report categories,
// machines, guest workers and site status reports. The first three tables came with the
// accounts in the first migration, the rest with m0012.
namespace brixel::product::time {

namespace texte {
inline constexpr std::string_view MONAT_ABGESCHLOSSEN =
    "Dieser Monat ist abgeschlossen – Änderungen sind nicht mehr möglich. Bitte wende dich an deinen Chef.";
inline constexpr std::string_view ABGERECHNET =
    "Abgerechnete Stunden können nicht mehr geändert, verschoben oder gelöscht werden.";
}  // namespace texte

Area area();

schema::Migration hours();

// month_closures, time_entries, time_entry_changes and the tables of m0012.
void add_policies(api::PolicySet& all);
// The policy of time_entries, which the procedures check their rows against.
const api::Policy& entries_policy();

// The stored form of the time 30 days ago: what lies in the trash longer is purged.
std::string thirty_days_ago();
// Removes the entries of `where` (over time_entries, no alias) for good; their change rows stay,
// detached. Returns how many went.
std::int64_t remove_entries(db::Session& session, const std::string& where, const db::Params& params);
// Entries of the organisation trashed more than 30 days ago (billed ones stay).
std::int64_t purge_expired_entries(db::Session& session, const std::string& organization);

// The workshop's new name on the organisation and on its project-less entries (admins only).
boost::json::value rename_workshop(rpc::Call& call);

// save_day, save_day_for_users, purge_expired_time_entries, rename_workshop.
void register_procedures(rpc::Registry& registry);

}  // namespace brixel::product::time
