#include "brixel/stamp/running.hpp"

#include <algorithm>
#include <cmath>

#include "brixel/calendar/iso_instant.hpp"

namespace brixel::stamp {
namespace {

double finite(double v) { return std::isfinite(v) ? v : 0; }

// Milliseconds from `from` to `to`, 0 when unreadable or not positive.
double span(std::string_view from, std::string_view to) {
  auto a = calendar::parseIsoInstantMs(from);
  auto b = calendar::parseIsoInstantMs(to);
  return a && b && *b > *a ? static_cast<double>(*b - *a) : 0;
}

}  // namespace

std::optional<ClosedPause> closePause(std::string_view pauseStartTime, double totalPauseMs, std::string_view now) {
  if (pauseStartTime.empty()) return std::nullopt;
  return ClosedPause{finite(totalPauseMs) + span(pauseStartTime, now), std::string(pauseStartTime),
                     std::string(now)};
}

double workedMs(std::string_view startTime, std::string_view now, double totalPauseMs,
                std::string_view pauseStartTime) {
  double running = pauseStartTime.empty() ? 0 : span(pauseStartTime, now);
  return std::max(0.0, span(startTime, now) - finite(totalPauseMs) - running);
}

}  // namespace brixel::stamp
