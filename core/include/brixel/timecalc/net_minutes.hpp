#pragma once
// Net working minutes of one entry: end - start - pause, never below 0.
// A time entry never spans midnight: an end before the start gives 0.
#include <string_view>

namespace brixel::timecalc {

// Tolerant rule of all totals: each clock part read as a number; any part
// missing or unreadable ("7") gives 0. Pause as number (non-finite counts as 0).
int calcNetMinutes(std::string_view start, std::string_view end, double pauseMinutes);
// Same, pause as form text: its leading integer, 0 if none ("30 min" -> 30).
int calcNetMinutes(std::string_view start, std::string_view end, std::string_view pauseText);

// Strict rule for user input and the monthly report: both times must pass
// parseClockTime; pause text with comma or point, rounded to whole minutes,
// at least 0, unreadable counts as 0.
int calcNetMinutesStrict(std::string_view start, std::string_view end, std::string_view pauseText);

// Payroll export reading: missing or unreadable clock parts count as 0
// ("7" is 07:00); the pause as given (non-finite counts as 0).
int calcNetMinutesPayroll(std::string_view start, std::string_view end, double pauseMinutes);

// A minute figure as a whole number: rounded half up, NaN 0, clamped to +-2e9.
int wholeMinutes(double minutes);

}  // namespace brixel::timecalc
