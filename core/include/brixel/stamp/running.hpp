#pragma once
// The running stamp: its pauses and its elapsed working time.
#include <optional>
#include <string>
#include <string_view>

namespace brixel::stamp {

struct ClosedPause {
  double totalPauseMs = 0;  // finished pauses including this one
  std::string from, to;     // the pause log item (ISO times)
};

// Ends the pause running since `pauseStartTime` at `now` (both ISO times); nothing when
// no pause runs. A pause start after `now` or unreadable adds 0 ms.
std::optional<ClosedPause> closePause(std::string_view pauseStartTime, double totalPauseMs, std::string_view now);

// now - start - finished pauses - the running pause, at least 0 (ISO times; an unreadable
// start gives 0, an unreadable running pause start counts as none).
double workedMs(std::string_view startTime, std::string_view now, double totalPauseMs,
                std::string_view pauseStartTime);

}  // namespace brixel::stamp
