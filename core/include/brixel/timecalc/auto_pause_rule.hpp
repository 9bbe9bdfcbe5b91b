#pragma once
// The per-device automatic-pause rule ("brixel_auto_pause_rule").
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brixel::timecalc {

struct AutoPauseRule {
  bool enabled = true;
  int afterMinutes = 360;  // working minutes from which the rule applies
  int pauseMinutes = 30;   // break that must be reached
  friend bool operator==(const AutoPauseRule&, const AutoPauseRule&) = default;
};

inline constexpr AutoPauseRule DEFAULT_AUTO_PAUSE_RULE{};

// Choices of the settings dialog: 4..10 hours (as minutes) and pause minutes.
inline constexpr std::array<int, 7> AUTO_PAUSE_AFTER_OPTIONS = {240, 300, 360, 420, 480, 540, 600};
inline constexpr std::array<int, 6> AUTO_PAUSE_MINUTES_OPTIONS = {15, 30, 45, 60, 75, 90};

// Stored JSON text -> rule. Nothing stored or unreadable text (not a JSON
// object) gives the default; a field that is missing or of the wrong type
// keeps its default value.
AutoPauseRule parseAutoPauseRule(std::optional<std::string_view> stored);

// {"enabled":true,"afterMinutes":360,"pauseMinutes":30}
std::string autoPauseRuleToJson(const AutoPauseRule& rule);

}  // namespace brixel::timecalc
