#include "brixel/timecalc/net_minutes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "brixel/text/js_number.hpp"
#include "brixel/timecalc/clock_time.hpp"

namespace brixel::timecalc {
namespace {

struct Parts {
  double hour;
  double minute;
};

// Hour and minute parts of "H:MM"; a missing part is NaN.
Parts splitClock(std::string_view s) {
  std::size_t colon = s.find(':');
  double h = text::readNumber(s.substr(0, colon));
  if (colon == std::string_view::npos) return {h, std::nan("")};
  std::string_view rest = s.substr(colon + 1);
  return {h, text::readNumber(rest.substr(0, rest.find(':')))};
}

double zeroIfNotFinite(double v) { return std::isfinite(v) ? v : 0; }

int tolerant(std::string_view start, std::string_view end, double pause) {
  Parts a = splitClock(start);
  Parts b = splitClock(end);
  double vals[] = {a.hour, a.minute, b.hour, b.minute};
  for (double v : vals) {
    if (std::isnan(v)) return 0;
  }
  double span = (60 * b.hour + b.minute) - (60 * a.hour + a.minute);
  return wholeMinutes(std::max(0.0, span - zeroIfNotFinite(pause)));
}

}  // namespace

int wholeMinutes(double minutes) {
  if (std::isnan(minutes)) return 0;
  double r = text::roundHalfUp(minutes);
  return static_cast<int>(std::clamp(r, -2e9, 2e9));
}

int calcNetMinutes(std::string_view start, std::string_view end, double pauseMinutes) {
  return tolerant(start, end, pauseMinutes);
}

int calcNetMinutes(std::string_view start, std::string_view end, std::string_view pauseText) {
  return tolerant(start, end, zeroIfNotFinite(text::readLeadingInt(pauseText)));
}

int calcNetMinutesStrict(std::string_view start, std::string_view end, std::string_view pauseText) {
  auto a = parseClockTime(start);
  auto b = parseClockTime(end);
  if (!a || !b) return 0;
  int from = a->hour * 60 + a->minute;
  int to = b->hour * 60 + b->minute;
  if (to < from) return 0;
  std::string p(pauseText);
  if (auto comma = p.find(','); comma != std::string::npos) p[comma] = '.';
  double pause = text::readLeadingFloat(p);
  pause = std::isfinite(pause) ? std::max(0.0, text::roundHalfUp(pause)) : 0;
  return wholeMinutes(std::max(0.0, to - from - pause));
}

int calcNetMinutesPayroll(std::string_view start, std::string_view end, double pauseMinutes) {
  Parts a = splitClock(start);
  Parts b = splitClock(end);
  double span = (60 * zeroIfNotFinite(b.hour) + zeroIfNotFinite(b.minute)) -
                (60 * zeroIfNotFinite(a.hour) + zeroIfNotFinite(a.minute));
  return wholeMinutes(std::max(0.0, span - zeroIfNotFinite(pauseMinutes)));
}

}  // namespace brixel::timecalc
