#include "product/absences/area.hpp"

namespace brixel::product::absences {

Area area() {
  return {.name = "absences", .migrations = {absences_table()}, .policies = add_policies, .procedures = nullptr};
}

}  // namespace brixel::product::absences
