#include "brixel/timecalc/clock_time.hpp"

#include <cmath>
#include <cstdio>

#include "brixel/text/js_number.hpp"

namespace brixel::timecalc {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

double partOrZero(std::string_view part) {
  double v = text::readNumber(part);
  return std::isfinite(v) ? v : 0;
}

}  // namespace

std::optional<ClockTime> parseClockTime(std::string_view raw) {
  std::string_view s = text::trim(raw);
  std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon < 1 || colon > 2 || s.size() != colon + 3) return std::nullopt;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i != colon && !isDigit(s[i])) return std::nullopt;
  }
  int hour = 0;
  for (std::size_t i = 0; i < colon; ++i) hour = hour * 10 + (s[i] - '0');
  int minute = (s[colon + 1] - '0') * 10 + (s[colon + 2] - '0');
  if (hour > 23 || minute > 59) return std::nullopt;
  return ClockTime{hour, minute};
}

int parseMins(std::string_view text) {
  std::size_t colon = text.find(':');
  double h = partOrZero(text.substr(0, colon));
  double m = 0;
  if (colon != std::string_view::npos) {
    std::string_view rest = text.substr(colon + 1);
    m = partOrZero(rest.substr(0, rest.find(':')));
  }
  double total = text::roundHalfUp(h * 60 + m);
  if (total > 2e9) return 2'000'000'000;
  if (total < -2e9) return -2'000'000'000;
  return static_cast<int>(total);
}

std::string formatClockTime(ClockTime t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

}  // namespace brixel::timecalc
