/*
 * Bundles the time area: the hours migration, its policies and its procedures.
 */
#include "product/time/area.hpp"

namespace brixel::product::time {

Area area() {
  return {.name = "time", .migrations = {hours()}, .policies = add_policies, .procedures = register_procedures};
}

}  // namespace brixel::product::time
