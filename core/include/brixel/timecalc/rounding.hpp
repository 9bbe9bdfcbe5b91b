#pragma once
// Rounding of stamped clock times and stamped pauses.
#include <array>
#include <string>

#include "brixel/calendar/local_date_time.hpp"
#include "brixel/timecalc/clock_time.hpp"

namespace brixel::timecalc {

// Allowed steps in minutes for `rounding_minutes` and `pause_rounding_minutes`.
inline constexpr std::array<int, 5> ROUNDING_OPTIONS = {1, 5, 10, 15, 30};
inline constexpr int DEFAULT_ROUNDING_MINUTES = 15;
inline constexpr int DEFAULT_PAUSE_ROUNDING_MINUTES = 5;

// Hour and minute of the point in time rounded half up to the step (seconds
// ignored); reaching 60 gives the next full hour, 23:53 -> 00:00 (date unchanged).
// A step below 1 counts as 1.
ClockTime roundToInterval(const calendar::LocalDateTime& point, int step = DEFAULT_ROUNDING_MINUTES);

// The rounded time as "HH:MM".
std::string formatRounded(const calendar::LocalDateTime& point, int step = DEFAULT_ROUNDING_MINUTES);

// Stamped pause in milliseconds -> minutes rounded half up to the step
// (step 5: 7.5 min -> 10, 2.4 min -> 0). A step below 1 counts as 1; NaN is 0.
int roundStampedPause(double pauseMs, int step = DEFAULT_PAUSE_ROUNDING_MINUTES);

}  // namespace brixel::timecalc
