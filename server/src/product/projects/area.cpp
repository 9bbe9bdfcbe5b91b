/*
 * Describes the projects area: one migration, its policies and its procedures.
 */
#include "product/projects/area.hpp"

namespace brixel::product::projects {

Area area() {
  return {.name = "projects",
          .migrations = {projects_store()},
          .policies = add_policies,
          .procedures = register_procedures};
}

}  // namespace brixel::product::projects
