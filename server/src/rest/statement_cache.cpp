/*
 * Caches built select and count plans under a text key that describes the request's shape, so a
 * repeated shape skips the builder. shape_key writes the plan kind, dialect, caller bindings,
 * policy name, select tree, filter tree, order, limits and embed parameters into that key. plan
 * looks the key up under a shared lock and builds and stores on a miss. On a hit it copies the
 * stored plan and rewrites each slot's parameter from this request's filter values, which
 * collect_filters finds by Filter::position. The map is emptied as a whole once it reaches
 * capacity.
 */
#include "rest/statement_cache.hpp"

#include <mutex>

#include "api/policy_compiler.hpp"

namespace brixel::rest {

namespace {

// Length-prefixed, so no name or value can imitate another shape.
void add(std::string& key, std::string_view text) {
  // Example: "ab" becomes "2:ab", so the pair "a", "b" gives "1:a1:b" and cannot collide with the
  // single text "ab".
  key += std::to_string(text.size());
  key += ':';
  key += text;
}

void add(std::string& key, const std::optional<long long>& number) {
  // An absent number is written as "-", which stays distinct from any number once it is
  // length-prefixed.
  add(key, number ? std::to_string(*number) : std::string("-"));
}

void add_select(std::string& key, const std::vector<SelectItem>& items) {
  key += '(';
  for (const auto& item : items) {
    add(key, item.alias);
    add(key, item.name);
    add(key, item.cast);
    add(key, item.hint);
    key += item.is_embed ? 'e' : 'c';
    key += item.inner ? 'i' : '-';
    // Children are written recursively inside their own parentheses, so nesting depth is part of
    // the key.
    add_select(key, item.children);
  }
  key += ')';
}

void add_order(std::string& key, const std::vector<OrderItem>& order) {
  key += '(';
  for (const auto& item : order) {
    add(key, item.column);
    key += item.descending ? 'd' : 'a';
    key += item.nulls_first ? (*item.nulls_first ? 'f' : 'l') : '-';
  }
  key += ')';
}

// Filter values are bound, except `is`, whose value is part of the statement.
void add_group(std::string& key, const Group& group) {
  key += group.is_or ? "(|" : "(&";
  key += group.negated ? '!' : '-';
  for (const auto& condition : group.items) {
    if (auto* filter = std::get_if<Filter>(&condition.node)) {
      add(key, filter->column);
      // The operator is one letter offset from 'a'. The value count is kept because each value
      // becomes its own slot, while the values themselves are left out and rebound per request.
      key += static_cast<char>('a' + static_cast<int>(filter->op));
      key += filter->negated ? '!' : '-';
      add(key, std::to_string(filter->values.size()));
      // `is` values are spliced into the SQL text rather than bound, so two requests differing
      // only there need different plans.
      if (filter->op == FilterOp::is)
        for (const auto& value : filter->values) add(key, value);
    } else {
      add_group(key, std::get<Group>(condition.node));
    }
  }
  key += ')';
}

std::string shape_key(char kind, const BuildContext& context, const Resource& resource, const Query& query) {
  std::string key(1, kind);
  // The dialect and whether the profile is inlined both change the statement text.
  key += context.dialect == db::Dialect::postgres ? 'p' : 's';
  key += context.caller.profile_in_statement ? 'i' : '-';
  add(key, api::binding_key(context.caller));
  add(key, resource.policy->name);
  add_select(key, query.select);
  add_group(key, query.where);
  add_order(key, query.order);
  add(key, query.limit);
  add(key, query.offset);
  for (const auto& embed : query.embed_params) {
    add(key, embed.path);
    add_order(key, embed.order);
    add(key, embed.limit);
    add(key, embed.offset);
  }
  return key;
}

void collect_filters(const Group& group, std::vector<const Filter*>& out) {
  for (const auto& condition : group.items) {
    if (auto* filter = std::get_if<Filter>(&condition.node)) {
      // The vector is indexed by position and grows as needed; positions never seen stay null.
      if (filter->position >= out.size()) out.resize(filter->position + 1);
      out[filter->position] = filter;
    } else {
      collect_filters(std::get<Group>(condition.node), out);
    }
  }
}

}  // namespace

template <typename Build>
SelectPlan StatementCache::plan(char kind, const BuildContext& context, const Resource& resource,
                                const Query& query, Build build) {
  std::string key = shape_key(kind, context, resource, query);
  std::shared_ptr<const SelectPlan> known;
  {
    std::shared_lock lock(mutex_);
    // Only the shared pointer is copied under the lock; the plan itself is copied after the lock
    // is released.
    if (auto found = plans_.find(key); found != plans_.end()) known = found->second;
  }
  if (!known) {
    SelectPlan built = build();
    std::unique_lock lock(mutex_);
    // Reaching capacity drops every stored plan, not just one.
    if (plans_.size() >= capacity_) plans_.clear();
    // Two threads missing the same key may both build; insert_or_assign keeps the later one. The
    // fresh plan already holds this request's values, so it is returned without rebinding.
    plans_.insert_or_assign(std::move(key), std::make_shared<const SelectPlan>(built));
    return built;
  }
  // The copy keeps the SQL and outputs; only the parameters named by slots are replaced, each
  // converted and checked by request_value.
  SelectPlan out = *known;
  std::vector<const Filter*> filters;
  collect_filters(query.where, filters);
  for (const auto& slot : out.slots)
    out.params[slot.param] = request_value(slot, filters.at(slot.filter)->values.at(slot.value));
  return out;
}

SelectPlan StatementCache::select(const BuildContext& context, const Resource& resource, const Query& query) {
  // The kinds 's' and 'c' keep the select and count plans of the same query apart.
  return plan('s', context, resource, query, [&] { return build_select(context, resource, query); });
}

SelectPlan StatementCache::count(const BuildContext& context, const Resource& resource, const Query& query) {
  return plan('c', context, resource, query, [&] { return build_count(context, resource, query); });
}

std::size_t StatementCache::size() const {
  std::shared_lock lock(mutex_);
  return plans_.size();
}

}  // namespace brixel::rest
