#pragma once
// Texts of the running display, today's list and the crew outcome.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brixel::stamp {

// Elapsed working time "HH:MM:SS" (negative counts as 0; hours may exceed 99).
std::string elapsedText(double ms);

// "Pause 2: 12:00 – 12:30  (30 min)" — minutes of the pause rounded to whole minutes.
std::string pauseLine(int number, std::string_view from, std::string_view to, double ms);

// "Pause gesamt: 47:10 → 45 min" once the pauses reach one second, else nothing.
std::optional<std::string> pauseTotalLine(double ms, int pauseStep);

// "  ·  30 min Pause"; nothing for no pause.
std::string listPauseText(int pauseMin);

// "1 Eintrag" / "3 Einträge"
std::string entryCount(int count);

// Outcome of a crew save under the title "Kolonne".
std::string crewOutcome(int saved, int skipped);

// The hours screen's main button; empty when hidden (a stamp runs, nothing to confirm).
std::string mainButtonText(bool running, bool hasStamps, bool reviewOpen, bool saved, int colleagues);

}  // namespace brixel::stamp
