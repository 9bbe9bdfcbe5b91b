/*
 * Bundles the support area: its single migration, no policy set, and its procedures.
 */
#include "product/support/area.hpp"

namespace brixel::product::support {

Area area() {
  return {.name = "support", .migrations = {support_tickets()}, .policies = nullptr, .procedures = register_procedures};
}

}  // namespace brixel::product::support
