/*
 * Describes the activity area: one migration, its policies and no procedures.
 */
#include "product/activity/area.hpp"

namespace brixel::product::activity {

Area area() {
  return {.name = "activity", .migrations = {activity_log()}, .policies = add_policies, .procedures = nullptr};
}

}  // namespace brixel::product::activity
