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

// A column read as NULL unless `condition` holds.
inline std::string masked(const std::string& column, const std::string& condition) {
  return "CASE WHEN " + condition + " THEN {t}." + column + " END";
}

inline Policy table_policy(const std::string& table) {
  Policy policy;
  policy.name = table;
  policy.source_table = table;
  return policy;
}

}  // namespace brixel::api::predicates
