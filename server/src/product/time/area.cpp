#include "product/time/area.hpp"

namespace brixel::product::time {

Area area() { return {.name = "time", .migrations = {}, .policies = add_policies, .procedures = nullptr}; }

}  // namespace brixel::product::time
