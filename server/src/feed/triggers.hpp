#pragma once
#include <string>
#include <vector>

#include "api/policy.hpp"
#include "db/database.hpp"
#include "schema/schema.hpp"

// Change capture: row triggers write every insert, update and delete of a table the API
// can reach into `_changes` (row images as JSON), inside the writing transaction.
namespace brixel::feed {

inline constexpr const char* changes_table = "_changes";

// Whether writes to `table` are captured (tables with a read policy).
bool captured(const api::PolicySet& policies, const std::string& table);

// Statements that drop and, with `capture`, re-create the triggers of one table.
std::vector<std::string> trigger_ddl(const schema::Table& table, db::Dialect dialect, bool capture);

// Brings the triggers of every table in line with the catalog's columns. Idempotent;
// run after migrations, inside their transaction.
void sync_triggers(db::Session& session, const schema::Catalog& catalog, const api::PolicySet& policies);

}  // namespace brixel::feed
