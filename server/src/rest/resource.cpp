#include "rest/resource.hpp"

#include <stdexcept>

#include "api/error.hpp"

namespace brixel::rest {

void check_resources(const api::PolicySet& policies, const schema::Catalog& catalog) {
  for (const auto& policy : policies.all()) {
    const schema::Table* table = catalog.table(policy.source_table);
    if (!table) throw std::logic_error("policy " + policy.name + " names no table");
    if (policy.writable && table->primary_key.size() != 1)
      throw std::logic_error("policy " + policy.name + " writes a table without a one-column primary key");
  }
}

Resource resolve_resource(const api::PolicySet& policies, const schema::Catalog& catalog, std::string_view name,
                          const api::Caller& caller) {
  const api::Policy* policy = policies.find(name);
  const schema::Table* table = policy ? catalog.table(policy->source_table) : nullptr;
  if (!policy || !table)
    api::fail(404, "PGRST205",
              "Could not find the table 'public." + std::string(name) + "' in the schema cache");
  if (!caller.authenticated && !policy->anonymous)
    api::fail(401, "42501", "permission denied for table " + std::string(name));
  return Resource{policy, table};
}

const schema::Column& require_column(const Resource& resource, std::string_view name) {
  const schema::Column* column = resource.table->column(name);
  if (!column)
    api::fail(400, "42703", "column " + resource.name() + "." + std::string(name) + " does not exist");
  return *column;
}

Relation resolve_relation(const api::PolicySet& policies, const schema::Catalog& catalog, const Resource& parent,
                          std::string_view embed_name, std::string_view hint, const api::Caller& caller) {
  auto no_relation = [&] {
    api::fail(400, "PGRST200",
              "Could not find a relationship between '" + parent.name() + "' and '" +
                  std::string(embed_name) + "' in the schema cache",
              "Searched for a foreign key relationship between '" + parent.name() + "' and '" +
                  std::string(embed_name) + "' in the schema 'public', but no matches were found.");
  };
  if (!policies.find(embed_name)) no_relation();
  Resource target = resolve_resource(policies, catalog, embed_name, caller);
  std::vector<Relation> found;
  auto matches_hint = [&](const std::string& table, const schema::Column& column) {
    return hint.empty() || hint == column.name || hint == table + "_" + column.name + "_fkey";
  };
  // Parent column pointing at the target (many-to-one).
  for (const auto& column : parent.table->columns)
    if (column.references_table == target.table->name && matches_hint(parent.table->name, column))
      found.push_back(Relation{target, true, column.name, column.references_column});
  // Target column pointing at the parent (one-to-many).
  for (const auto& column : target.table->columns)
    if (column.references_table == parent.table->name && matches_hint(target.table->name, column))
      found.push_back(Relation{target, false, column.references_column, column.name});
  if (found.empty()) no_relation();
  if (found.size() > 1)
    api::fail(300, "PGRST201",
              "Could not embed because more than one relationship was found for '" + parent.name() +
                  "' and '" + std::string(embed_name) + "'",
              "", "Try changing '" + std::string(embed_name) + "' to one of the foreign key columns, e.g. '" +
                      std::string(embed_name) + "!" + (found[0].to_one ? found[0].parent_column : found[0].target_column) + "'");
  return found.front();
}

}  // namespace brixel::rest
