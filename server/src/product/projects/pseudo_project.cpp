/*
 * Inserts an organisation's general pseudo-project with a fresh id, status 'aktiv' and the
 * system-default flag set, using one timestamp for both created_at and updated_at in the caller's
 * session.
 */
#include "product/projects/pseudo_project.hpp"

#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::projects {

void create_pseudo_project(db::Session& session, const std::string& organization_id) {
  std::string now = schema::now_timestamp();
  session.query(
      "INSERT INTO projects (id, organization_id, name, status, is_system_default, created_at, updated_at) "
      "VALUES (?, ?, ?, 'aktiv', ?, ?, ?)",
      {crypto::random_uuid(), organization_id, std::string(PSEUDO_PROJECT_NAME), true, now, now});
}

}  // namespace brixel::product::projects
