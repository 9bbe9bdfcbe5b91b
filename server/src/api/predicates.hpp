#pragma once
#include <string>

#include "api/policy.hpp"

// Building blocks of the policies the product areas write.
namespace brixel::api::predicates {

inline const std::string in_org = "{t}.organization_id = :org";
// Platform operators count as admins everywhere.
inline const std::string is_admin = ":admin = 1";
inline const std::string is_manager = "(:admin = 1 OR :role = 'polier')";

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
