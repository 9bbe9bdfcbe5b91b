#pragma once
#include "product/area.hpp"

// Working hours: time entries, their change log and closed months. The tables were created
// with the accounts in the first migration.
namespace brixel::product::time {

Area area();

// month_closures, time_entries, time_entry_changes.
void add_policies(api::PolicySet& all);

}  // namespace brixel::product::time
