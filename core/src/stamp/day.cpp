/*
 * Builds the review of one day's time stamps: booked pauses, auto pause, totals, overlap warnings,
 * report splits and texts. Stamps are converted to timecalc stamps tagged with their index, so
 * results from calculatePauses and applyAutoPause are written back by ref into a per-stamp pause
 * vector. Entries without an end (roundedTo empty) are treated as open and left out of totals and
 * overlap checks. The pause vector passed around must have one value per stamp.
 */
#include "brixel/stamp/day.hpp"

#include <algorithm>

#include "brixel/stamp/display.hpp"
#include "brixel/timecalc/clock_time.hpp"
#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timecalc/net_minutes.hpp"
#include "brixel/timecalc/rounding.hpp"
#include "brixel/timecalc/stamps.hpp"

namespace brixel::stamp {
namespace {

std::vector<timecalc::Stamp> tagged(const std::vector<DayStamp>& stamps, const std::vector<int>& pauses) {
  std::vector<timecalc::Stamp> out;
  for (std::size_t i = 0; i < stamps.size(); ++i)
    out.push_back({stamps[i].startTime, stamps[i].roundedFrom, stamps[i].roundedTo.empty() ? "" : entryEnd(stamps[i]),
                   pauses[i], static_cast<int>(i)});
  return out;
}

Review totals(const std::vector<DayStamp>& stamps, std::vector<int> pauses) {
  Review r;
  int total = 0;
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    // Open entries add nothing, but they still count in countText.
    if (stamps[i].roundedTo.empty()) continue;
    total += timecalc::parseMins(entryEnd(stamps[i])) - timecalc::parseMins(stamps[i].roundedFrom) - pauses[i];
  }
  r.pauses = std::move(pauses);
  r.countText = entryCount(static_cast<int>(stamps.size()));
  // A negative sum, e.g. from pauses longer than the work time, shows as zero.
  r.totalMinutes = std::max(0, total);
  r.totalText = timecalc::formatDuration(r.totalMinutes);
  return r;
}

}  // namespace

std::vector<int> bookedPauses(const std::vector<DayStamp>& stamps, int pauseStep) {
  std::vector<int> gaps(stamps.size(), 0);
  // Gaps come from calculatePauses over stamps with no pauses yet.
  for (const auto& s : timecalc::calculatePauses(tagged(stamps, gaps))) gaps[s.ref] = s.pauseMin;
  std::vector<int> out;
  for (std::size_t i = 0; i < stamps.size(); ++i)
    out.push_back(std::max(timecalc::roundStampedPause(stamps[i].totalPauseMs, pauseStep), gaps[i]));
  return out;
}

std::string entryEnd(const DayStamp& stamp) {
  // An open entry ends at its start, giving zero length.
  if (stamp.roundedTo.empty()) return stamp.roundedFrom;
  // An end of midnight after a non-midnight start becomes 23:59 so the end stays later than the
  // start within the day.
  if (stamp.roundedTo == "00:00" && stamp.roundedFrom != "00:00") return "23:59";
  return stamp.roundedTo;
}

std::optional<int> stampNetMinutes(const DayStamp& stamp) {
  if (stamp.roundedTo.empty()) return std::nullopt;
  return timecalc::calcNetMinutes(stamp.roundedFrom, entryEnd(stamp), static_cast<double>(stamp.pauseMin));
}

Review buildReview(const std::vector<DayStamp>& stamps, int pauseStep, const timecalc::AutoPauseRule& rule) {
  auto pauses = bookedPauses(stamps, pauseStep);
  auto applied = timecalc::applyAutoPause(tagged(stamps, pauses), rule);
  // Auto-pause results overwrite the booked pauses of the stamps they return.
  for (const auto& s : applied.stamps) pauses[s.ref] = s.pauseMin;
  Review r = totals(stamps, std::move(pauses));
  if (applied.autoApplied) {
    r.autoMinutes = applied.autoMinutes;
    r.autoText = timecalc::autoPauseText(applied.autoMinutes, rule.afterMinutes);
  }
  return r;
}

// Uses each stamp's stored pauseMin, with no recalculation or auto pause.
Review reviewTotals(const std::vector<DayStamp>& stamps) {
  std::vector<int> pauses;
  for (const auto& s : stamps) pauses.push_back(s.pauseMin);
  return totals(stamps, std::move(pauses));
}

std::optional<std::string> overlapText(std::string_view from, std::string_view to,
                                       const std::vector<DayStamp>& stamps, int self) {
  int start = timecalc::parseMins(from);
  int end = timecalc::parseMins(to);
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    const DayStamp& o = stamps[i];
    // The edited entry itself and open entries are never treated as overlaps.
    if (static_cast<int>(i) == self || o.roundedTo.empty()) continue;
    std::string otherEnd = entryEnd(o);
    // Ranges overlap only if each starts before the other ends, so 08:00–10:00 and 10:00–12:00
    // touch without overlapping.
    if (start < timecalc::parseMins(otherEnd) && end > timecalc::parseMins(o.roundedFrom))
      return "Überschneidung mit „" + (o.site.empty() ? std::string("Ohne Projekt") : o.site) + "\" (" +
             o.roundedFrom + "–" + o.roundedTo + ")";
  }
  return std::nullopt;
}

std::vector<int> reportSplit(int netMinutes, int count) {
  // A zero or negative count or net time gives no split.
  if (count <= 0 || netMinutes <= 0) return {};
  // Each share is rounded down to whole quarter hours, e.g. 100 minutes over 3 gives 30 each.
  int each = 15 * (netMinutes / count / 15);
  std::vector<int> out(static_cast<std::size_t>(count), each);
  // The first entry takes the remainder, so 100 over 3 becomes 40, 30, 30 and the sum stays exact.
  out[0] += netMinutes - each * count;
  return out;
}

std::string removeQuestion(std::string_view site) {
  return "„" + (site.empty() ? std::string("Eintrag") : std::string(site)) + "\" wirklich entfernen?";
}

}  // namespace brixel::stamp
