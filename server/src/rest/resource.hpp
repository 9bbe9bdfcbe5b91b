#pragma once
#include <string>
#include <vector>

#include "api/caller.hpp"
#include "api/policy.hpp"
#include "schema/schema.hpp"

namespace brixel::rest {

// A table or view of the API: its policy and the table that holds its rows.
struct Resource {
  const api::Policy* policy = nullptr;
  const schema::Table* table = nullptr;
  const std::string& name() const { return policy->name; }
};

// At start: every policy names a table of the catalog, and a writable one a table with a
// one-column primary key (writes address their rows by it). Throws std::logic_error.
void check_resources(const api::PolicySet& policies, const schema::Catalog& catalog);

// Throws 404 for unknown names and 401 when the caller may not reach it at all.
Resource resolve_resource(const api::PolicySet& policies, const schema::Catalog& catalog, std::string_view name,
                          const api::Caller& caller);

// How an embedded resource hangs on its parent.
struct Relation {
  Resource target;
  bool to_one = false;           // parent column references the target
  std::string parent_column;     // column on the parent side
  std::string target_column;     // column on the target side
};

Relation resolve_relation(const api::PolicySet& policies, const schema::Catalog& catalog, const Resource& parent,
                          std::string_view embed_name, std::string_view hint, const api::Caller& caller);

// The column or a 400 with PostgreSQL's "column … does not exist".
const schema::Column& require_column(const Resource& resource, std::string_view name);

}  // namespace brixel::rest
