#pragma once
// Clock times "HH:MM" on the 24-hour clock.
#include <optional>
#include <string>
#include <string_view>

namespace brixel::timecalc {

struct ClockTime {
  int hour = 0;
  int minute = 0;
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// Trimmed text of one or two digits, ':', two digits; hour 0-23, minute 0-59.
std::optional<ClockTime> parseClockTime(std::string_view text);

// "H:MM" -> minutes since midnight; missing or non-numeric parts count as 0.
int parseMins(std::string_view text);

// "HH:MM"
std::string formatClockTime(ClockTime t);

}  // namespace brixel::timecalc
