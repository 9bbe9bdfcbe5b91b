#pragma once
// Gaps between a day's stamps and the statutory-break top-up.
#include <optional>
#include <string>
#include <vector>

#include "brixel/timecalc/auto_pause_rule.hpp"

namespace brixel::timecalc {

// The fields of a stamp these rules read; `ref` is the caller's own tag
// (for example the index in its list) and is carried through unchanged.
struct Stamp {
  std::string startTime;    // exact start, ISO 8601
  std::string roundedFrom;  // "HH:MM"
  std::string roundedTo;    // "HH:MM", empty while the stamp runs
  int pauseMin = 0;
  int ref = 0;
};

// Stamps sorted by exact start (unreadable starts last, order kept), each
// pauseMin replaced by the minutes from its rounded end to the next stamp's
// rounded start (0 if missing or not positive; the last gets 0). With one
// stamp or none every pause is 0 and the order is kept.
std::vector<Stamp> calculatePauses(std::vector<Stamp> stamps);

struct AutoPauseResult {
  std::vector<Stamp> stamps;
  bool autoApplied = false;
  int autoMinutes = 0;
};

// Tops up the pause of the last stamp (in the given order) to the rule's
// pauseMinutes when the worked minutes (rounded end - rounded start of the
// finished stamps) reach afterMinutes and the pauses taken fall short.
AutoPauseResult applyAutoPause(std::vector<Stamp> stamps, const AutoPauseRule& rule);

// "30 min Pause automatisch abgezogen (ab 6h Arbeitszeit)"
std::string autoPauseText(int autoMinutes, int afterMinutes);

}  // namespace brixel::timecalc
