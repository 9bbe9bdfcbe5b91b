#pragma once
// The fields a change-log row records (`old_values` / `new_values` of time_entry_changes).
#include <string>
#include <vector>

namespace brixel::hours {

// One entry's logged fields; a missing note, activity or category is the empty text.
struct EntryFields {
  std::string from, to;
  int pauseMin = 0;
  std::string site, note, taetigkeit, categoryId, userId;
};

struct FieldChange {
  std::string key;  // from, to, pauseMin, site, note, taetigkeit, categoryId, userId
  std::string before, after;
  bool number = false;  // pauseMin: written as a JSON number
};

// The changed fields in key order; empty when nothing changed.
std::vector<FieldChange> aenderungsFelder(const EntryFields& before, const EntryFields& after);

// {"from":"07:00",...} of one side of the changes.
std::string aenderungsJson(const std::vector<FieldChange>& changes, bool after);

}  // namespace brixel::hours
