#include "brixel/timecalc/stamps.hpp"

#include <algorithm>
#include <limits>

#include "brixel/calendar/iso_instant.hpp"
#include "brixel/timecalc/clock_time.hpp"

namespace brixel::timecalc {

std::vector<Stamp> calculatePauses(std::vector<Stamp> stamps) {
  if (stamps.size() <= 1) {
    for (Stamp& s : stamps) s.pauseMin = 0;
    return stamps;
  }
  std::vector<std::int64_t> keys;
  keys.reserve(stamps.size());
  for (const Stamp& s : stamps) {
    keys.push_back(calendar::parseIsoInstantMs(s.startTime).value_or(std::numeric_limits<std::int64_t>::max()));
  }
  std::vector<std::size_t> order(stamps.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

  std::vector<Stamp> sorted;
  sorted.reserve(stamps.size());
  for (std::size_t i : order) sorted.push_back(std::move(stamps[i]));
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    int gap = 0;
    if (i + 1 < sorted.size() && !sorted[i].roundedTo.empty() && !sorted[i + 1].roundedFrom.empty()) {
      gap = std::max(0, parseMins(sorted[i + 1].roundedFrom) - parseMins(sorted[i].roundedTo));
    }
    sorted[i].pauseMin = gap;
  }
  return sorted;
}

AutoPauseResult applyAutoPause(std::vector<Stamp> stamps, const AutoPauseRule& rule) {
  AutoPauseResult result;
  if (!rule.enabled || stamps.empty()) {
    result.stamps = std::move(stamps);
    return result;
  }
  long long worked = 0;
  long long taken = 0;
  for (const Stamp& s : stamps) {
    if (!s.roundedTo.empty()) worked += parseMins(s.roundedTo) - parseMins(s.roundedFrom);
    taken += s.pauseMin;
  }
  if (worked < rule.afterMinutes || taken >= rule.pauseMinutes) {
    result.stamps = std::move(stamps);
    return result;
  }
  int added = static_cast<int>(rule.pauseMinutes - taken);
  stamps.back().pauseMin += added;
  result.stamps = std::move(stamps);
  result.autoApplied = true;
  result.autoMinutes = added;
  return result;
}

std::string autoPauseText(int autoMinutes, int afterMinutes) {
  return std::to_string(autoMinutes) + " min Pause automatisch abgezogen (ab " + std::to_string(afterMinutes / 60) +
         "h Arbeitszeit)";
}

}  // namespace brixel::timecalc
