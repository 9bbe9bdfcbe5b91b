#include "api/error.hpp"
#include "api/predicates.hpp"
#include "product/activity/area.hpp"
#include "schema/values.hpp"

namespace brixel::product::activity {

namespace {

using namespace api::predicates;
using api::Policy;

// The writer's name from the profile and the project's name from the business's own project:
// colleagues are notified with these texts, so a client's word for them does not count.
void derive(const api::Caller& caller, db::Session& session, boost::json::object& row) {
  if (caller.organization_id.empty())
    api::fail(403, "42501", "new row violates row-level security policy for table \"activity_log\"");
  row["organization_id"] = caller.organization_id;
  auto profile = session.query("SELECT name FROM profiles WHERE id = ?", {caller.user_id});
  row["user_name"] = profile.text(0, 0).value_or("");
  std::string project_name, project_id;
  const auto* project = row.if_contains("project_id");
  if (project && project->is_string() && schema::normalize_uuid(project->as_string(), project_id)) {
    auto found = session.query("SELECT name FROM projects WHERE id = ? AND organization_id = ?",
                               {project_id, caller.organization_id});
    project_name = found.empty() ? "" : found.text(0, 0).value_or("");
  }
  row["project_name"] = project_name;
}

}  // namespace

void add_policies(api::PolicySet& all) {
  using Source = api::ServerColumn::Source;
  Policy log = table_policy("activity_log");
  log.select = in_org;
  // No update or delete rule: the log is insert-only. A named project must be the business's own.
  log.insert_check = in_org + " AND {t}.user_id = :uid AND " + in_same_org("project_id", "projects");
  log.server_columns.insert = {{"user_id", Source::caller}, {"created_at", Source::now}};
  log.server_columns.derived = {"organization_id", "user_name", "project_name"};
  log.server_columns.derive = derive;
  all.add(log);
}

}  // namespace brixel::product::activity
