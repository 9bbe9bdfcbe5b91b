#pragma once
#include <string_view>
#include <vector>

#include "api/policy.hpp"
#include "rpc/registry.hpp"
#include "schema/schema.hpp"

// The product wing: each area brings the migrations of its tables, the policies of the
// tables and views it serves and its procedures; areas.cpp lists the areas.
namespace brixel::product {

struct Area {
  std::string_view name;
  std::vector<schema::Migration> migrations;
  void (*policies)(api::PolicySet&) = nullptr;
  void (*procedures)(rpc::Registry&) = nullptr;
};

// Every area of the product (areas.cpp).
const std::vector<Area>& areas();

// Every area's migrations, ordered by version; versions are global across areas.
const std::vector<schema::Migration>& migrations();
// Every area's policies.
api::PolicySet policies();
// Every area's procedures.
void register_procedures(rpc::Registry& registry);

}  // namespace brixel::product
