/*
 * Describes the files area: one migration, procedures and no policies.
 */
#include "product/files/area.hpp"

namespace brixel::product::files {

Area area() {
  return {.name = "files", .migrations = {changes_and_storage()}, .policies = nullptr, .procedures = register_procedures};
}

}  // namespace brixel::product::files
