/*
 * Combines all areas into the migration list, the policy set and the procedure registry.
 */
#include <algorithm>
#include <stdexcept>

#include "product/area.hpp"
#include "product/trash/area.hpp"

namespace brixel::product {

const std::vector<schema::Migration>& migrations() {
  // The list is built once on first use; if the check throws, the next call tries again.
  static const std::vector<schema::Migration> all = [] {
    std::vector<schema::Migration> list;
    for (const auto& area : areas()) list.insert(list.end(), area.migrations.begin(), area.migrations.end());
    std::ranges::sort(list, {}, &schema::Migration::version);
    // After sorting, equal versions sit side by side, so versions 3, 9, 9 throw here.
    for (std::size_t i = 1; i < list.size(); ++i)
      if (list[i].version == list[i - 1].version)
        throw std::logic_error("migration version " + std::to_string(list[i].version) + " given twice");
    return list;
  }();
  return all;
}

api::PolicySet policies() {
  const api::PolicySet written = trash::area_policies();
  api::PolicySet set;
  // Each policy is a copy, so sealing changes only what goes into the returned set.
  for (api::Policy policy : written.all()) {
    trash::seal_soft_delete(policy);
    set.add(std::move(policy));
  }
  return set;
}

void register_procedures(rpc::Registry& registry) {
  for (const auto& area : areas())
    if (area.procedures) area.procedures(registry);
}

}  // namespace brixel::product
