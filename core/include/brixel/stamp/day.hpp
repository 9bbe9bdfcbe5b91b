#pragma once
// A day's finished stamps: booked pauses, the review, edits and the entries they become.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/timecalc/auto_pause_rule.hpp"

namespace brixel::stamp {

// The fields of a finished (or running) stamp these rules read.
struct DayStamp {
  std::string site;
  std::string startTime;    // exact start, ISO 8601
  std::string roundedFrom;  // "HH:MM"
  std::string roundedTo;    // "HH:MM", empty while the stamp runs
  double totalPauseMs = 0;  // finished stamped pauses
  int pauseMin = 0;         // booked pause
};

// Booked pause of every stamp in the given order: the larger of its own stamped pause
// (rounded to the pause step) and the gap to the next stamp of the day.
std::vector<int> bookedPauses(const std::vector<DayStamp>& stamps, int pauseStep);

// Net minutes of a stamp (rounded end - rounded start - pause); a stamp without an end
// has none. A rounded end of 00:00 (stopped just before midnight) counts as 23:59.
std::optional<int> stampNetMinutes(const DayStamp& stamp);

// The end time an entry of the stamp gets: the rounded end, the rounded start when the
// stamp has none, "23:59" for a rounded end of 00:00 (stopped just before midnight).
std::string entryEnd(const DayStamp& stamp);

struct Review {
  std::vector<int> pauses;  // booked pause per stamp, automatic top-up included
  int autoMinutes = 0;
  std::string autoText;     // "" when nothing was added
  std::string countText;    // "3 Einträge"
  int totalMinutes = 0;     // at least 0
  std::string totalText;    // "7h 05min"
};

// Pauses recomputed, the automatic-pause rule applied, count and day total.
Review buildReview(const std::vector<DayStamp>& stamps, int pauseStep, const timecalc::AutoPauseRule& rule);

// Count and total of stamps whose pauses are already booked (after an edit in the review).
Review reviewTotals(const std::vector<DayStamp>& stamps);

// "Überschneidung mit „Site" (07:00–12:00)" for the first other finished stamp whose
// times overlap from–to (start before its end and end after its start); `self` is skipped.
std::optional<std::string> overlapText(std::string_view from, std::string_view to,
                                       const std::vector<DayStamp>& stamps, int self);

// A site report's minutes split over `count` categories: 15 × floor(net ÷ count ÷ 15)
// each, the remainder to the first. Empty for no category or a net time of 0 or less.
std::vector<int> reportSplit(int netMinutes, int count);

// "„Site" wirklich entfernen?" ("Eintrag" without a site).
std::string removeQuestion(std::string_view site);

}  // namespace brixel::stamp
