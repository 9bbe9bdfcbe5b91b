#include "brixel/timecalc/auto_pause_rule.hpp"

#include <cmath>

#include "brixel/json/json.hpp"
#include "brixel/timecalc/net_minutes.hpp"

namespace brixel::timecalc {

AutoPauseRule parseAutoPauseRule(std::optional<std::string_view> stored) {
  AutoPauseRule rule = DEFAULT_AUTO_PAUSE_RULE;
  if (!stored) return rule;
  auto v = json::parse(*stored);
  if (!v || !v->isObject()) return rule;
  if (const json::Value* f = v->find("enabled"); f && f->isBool()) rule.enabled = f->boolean;
  if (const json::Value* f = v->find("afterMinutes"); f && f->isNumber()) rule.afterMinutes = wholeMinutes(f->number);
  if (const json::Value* f = v->find("pauseMinutes"); f && f->isNumber()) rule.pauseMinutes = wholeMinutes(f->number);
  return rule;
}

std::string autoPauseRuleToJson(const AutoPauseRule& rule) {
  return std::string("{\"enabled\":") + (rule.enabled ? "true" : "false") +
         ",\"afterMinutes\":" + std::to_string(rule.afterMinutes) +
         ",\"pauseMinutes\":" + std::to_string(rule.pauseMinutes) + "}";
}

}  // namespace brixel::timecalc
