#pragma once
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "brixel/hours/change_diff.hpp"
#include "rpc/registry.hpp"

// The pieces the hour procedures share: reading sent entries, the stored rows, the checks of
// the time_entries policy and the change log.
namespace brixel::product::time {

// The columns a sent entry writes, in this order.
extern const std::vector<std::string> ENTRY_COLUMNS;

struct EntryRow {
  std::string id;
  std::map<std::string, db::Value> values;  // ENTRY_COLUMNS plus user_id and date
  std::string invoice_id;                    // stored rows only
};

// One element of a sheet: `id` (the client's) and the entry columns; unknown fields, an
// unreadable time, an end not after the start, a pause longer than the span, a project or
// category not of the caller's organisation are refused and nothing is written.
EntryRow read_entry(const rpc::Call& call, const boost::json::value& item, std::string_view parameter);

// A person of the caller's organisation (member or guest worker), else refused.
void require_person(const rpc::Call& call, const std::string& user_id);

// Live rows of one person and date, by start time.
std::vector<EntryRow> live_rows(const rpc::Call& call, const std::string& user_id, const std::string& date);
// Stored rows by id, whatever their state.
std::map<std::string, EntryRow> stored_rows(const rpc::Call& call, const std::vector<std::string>& ids);

// Whether two rows differ in any entry column.
bool differs(const rpc::Call& call, const EntryRow& a, const EntryRow& b);
hours::EntryFields logged_fields(const EntryRow& row);

void insert_entry(const rpc::Call& call, const EntryRow& row, bool edited, const std::string& now);
void update_entry(const rpc::Call& call, const EntryRow& row, const std::string& now);
void trash_entry(const rpc::Call& call, const std::string& id, const std::string& now);

// The rows as they are now against the policy: `before` the write (update rule and guards
// of the stored rows), or after it (check predicate and guards of the written rows).
void check_before(const rpc::Call& call, const std::vector<std::string>& ids);
void check_after(const rpc::Call& call, const std::vector<std::string>& ids);

// One change-log row; `entry_id` empty for none.
void log_change(const rpc::Call& call, const std::string& entry_id, const std::string& date,
                const std::string& user_id, const std::string& old_values, const std::string& new_values,
                const std::string& now);

}  // namespace brixel::product::time
