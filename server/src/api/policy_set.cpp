#include <stdexcept>

#include "api/policy.hpp"

namespace brixel::api {

void PolicySet::add(Policy policy) {
  if (by_name_.contains(policy.name)) throw std::logic_error("policy " + policy.name + " given twice");
  const Policy& added = policies_.emplace_back(std::move(policy));
  by_name_.emplace(added.name, &added);
}

const Policy* PolicySet::find(std::string_view name) const {
  auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

}  // namespace brixel::api
