#pragma once
#include <string>

#include "api/policy.hpp"

// Building blocks of the policies the product areas write.
namespace brixel::api::predicates {

inline const std::string in_org = "{t}.organization_id = :org";
// Platform operators count as admins everywhere.
inline const std::string is_admin = ":admin = 1";
inline const std::string is_manager = "(:admin = 1 OR :role = 'polier')";

// `column` is null or names a row of `table` in the row's own organisation.
inline std::string in_same_org(const std::string& column, const std::string& table) {
  return "({t}." + column + " IS NULL OR EXISTS (SELECT 1 FROM " + table + " same_org_row WHERE same_org_row.id = {t}." +
         column + " AND same_org_row.organization_id = {t}.organization_id))";
}

// `column` is null or names a row of `table` that the caller reads under `table_rows`, that
// table's read predicate: a hidden row hides the rows that hang on it. `table_rows` must not
// itself name `table` as a parent.
inline std::string parent_visible(const std::string& column, const std::string& table, const std::string& table_rows) {
  const std::string alias = "visible_" + table;
  std::string rows = table_rows;
  for (auto at = rows.find("{t}"); at != std::string::npos; at = rows.find("{t}", at + alias.size()))
    rows.replace(at, 3, alias);
  return "({t}." + column + " IS NULL OR EXISTS (SELECT 1 FROM " + table + " " + alias + " WHERE " + alias +
         ".id = {t}." + column + " AND " + rows + "))";
}

// A column read as NULL unless `condition` holds.
inline std::string masked(const std::string& column, const std::string& condition) {
  return "CASE WHEN " + condition + " THEN {t}." + column + " END";
}

// year * 12 + month of a date column, the same on both engines (dates read as "YYYY-MM-DD").
inline std::string month_number(const std::string& column) {
  std::string text = "CAST({t}." + column + " AS TEXT)";
  return "(CAST(SUBSTR(" + text + ", 1, 4) AS INTEGER) * 12 + CAST(SUBSTR(" + text + ", 6, 2) AS INTEGER))";
}

// The row's person (`user_id`) has no closed month from the month of `from_column` to the
// month of `to_column` (the same column for one date), or the organisation's month lock is
// off, or the caller is an admin or operator. Closures are read in the writing transaction,
// so a close or reopen counts from the next write on.
inline std::string month_open(const std::string& from_column, const std::string& to_column) {
  return "NOT COALESCE(:admin = 0 AND EXISTS (SELECT 1 FROM organizations lock_org WHERE lock_org.id = "
         "{t}.organization_id AND lock_org.month_lock_enabled = TRUE) AND EXISTS (SELECT 1 FROM month_closures "
         "lock_c WHERE lock_c.organization_id = {t}.organization_id AND lock_c.user_id = {t}.user_id AND "
         "lock_c.year * 12 + lock_c.month BETWEEN " +
         month_number(from_column) + " AND " + month_number(to_column) + "), FALSE)";
}

inline Policy table_policy(const std::string& table) {
  Policy policy;
  policy.name = table;
  policy.source_table = table;
  return policy;
}

}  // namespace brixel::api::predicates
