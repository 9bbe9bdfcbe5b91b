/*
 * Describes the trash area, with its storage_removals migration and its procedures but no
 * policies, and collects the policies of every area that has any into one set.
 */
#include "product/trash/area.hpp"

namespace brixel::product::trash {

Area area() {
  return {.name = "trash",
          .migrations = {storage_removals()},
          .policies = nullptr,
          .procedures = register_procedures};
}

api::PolicySet area_policies() {
  api::PolicySet set;
  for (const auto& area : areas())
    if (area.policies) area.policies(set);
  return set;
}

}  // namespace brixel::product::trash
