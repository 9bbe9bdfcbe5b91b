#include "brixel/timecalc/rounding.hpp"

#include <cmath>

#include "brixel/text/js_number.hpp"
#include "brixel/timecalc/net_minutes.hpp"

namespace brixel::timecalc {

ClockTime roundToInterval(const calendar::LocalDateTime& point, int step) {
  if (step < 1) step = 1;
  calendar::LocalDateTime t = calendar::normalize(point);
  double rounded = text::roundHalfUp(static_cast<double>(t.minute) / step) * step;
  if (rounded >= 60) return {(t.hour + 1) % 24, 0};
  return {t.hour, static_cast<int>(rounded)};
}

std::string formatRounded(const calendar::LocalDateTime& point, int step) {
  return formatClockTime(roundToInterval(point, step));
}

int roundStampedPause(double pauseMs, int step) {
  if (step < 1) step = 1;
  if (std::isnan(pauseMs)) return 0;
  double minutes = pauseMs / 60000.0;
  return wholeMinutes(text::roundHalfUp(minutes / step) * step);
}

}  // namespace brixel::timecalc
