#pragma once
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "rest/sql_builder.hpp"

namespace brixel::rest {

// Read plans by query shape: table, select tree, filter columns and operators, order, limits
// and the caller's bindings (api::binding_key). The first request of a shape builds the
// statement; later ones copy it and bind only their own filter values, converted and checked
// as the builder does. Bounded; forgets everything when full.
class StatementCache {
 public:
  explicit StatementCache(std::size_t capacity = 1024) : capacity_(capacity) {}
  SelectPlan select(const BuildContext& context, const Resource& resource, const Query& query);
  SelectPlan count(const BuildContext& context, const Resource& resource, const Query& query);
  std::size_t size() const;

 private:
  template <typename Build>
  SelectPlan plan(char kind, const BuildContext& context, const Resource& resource, const Query& query,
                  Build build);

  std::size_t capacity_;
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const SelectPlan>> plans_;
};

}  // namespace brixel::rest
