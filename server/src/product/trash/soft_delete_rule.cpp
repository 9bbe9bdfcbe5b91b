#include "product/trash/area.hpp"

namespace brixel::product::trash {

void seal_soft_delete(api::Policy& policy) {
  // A rule that writes deleted_at splits in two: the other columns on every row it matched,
  // deleted_at only on rows not in the trash. deleted_by follows deleted_at, and the time of a
  // deletion is the server's, so a backdated one cannot hasten the purge.
  std::vector<api::UpdateRule> rules;
  for (const auto& rule : policy.updates) {
    if (!rule.columns.contains("deleted_at")) {
      rules.push_back(rule);
      continue;
    }
    policy.server_columns.clock_stamped.insert("deleted_at");
    api::UpdateRule others = rule;
    others.columns.erase("deleted_at");
    if (!others.columns.empty()) rules.push_back(std::move(others));
    rules.push_back({"(" + rule.using_predicate + ") AND {t}.deleted_at IS NULL", rule.columns});
  }
  policy.updates = std::move(rules);
}

}  // namespace brixel::product::trash
