#include "brixel/stamp/display.hpp"

#include <cmath>

#include "brixel/timecalc/rounding.hpp"

namespace brixel::stamp {
namespace {

std::string two(long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

long long wholeSeconds(double ms) { return std::isfinite(ms) && ms > 0 ? static_cast<long long>(ms / 1000) : 0; }

}  // namespace

std::string elapsedText(double ms) {
  long long s = wholeSeconds(ms);
  return two(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
}

std::string pauseLine(int number, std::string_view from, std::string_view to, double ms) {
  long long minutes = std::isfinite(ms) && ms > 0 ? std::llround(ms / 60000) : 0;
  return "Pause " + std::to_string(number) + ": " + std::string(from) + " – " + std::string(to) + "  (" +
         std::to_string(minutes) + " min)";
}

std::optional<std::string> pauseTotalLine(double ms, int pauseStep) {
  long long s = wholeSeconds(ms);
  if (s < 1) return std::nullopt;
  return "Pause gesamt: " + two(s / 60) + ":" + two(s % 60) + " → " +
         std::to_string(timecalc::roundStampedPause(ms, pauseStep)) + " min";
}

std::string listPauseText(int pauseMin) {
  return pauseMin > 0 ? "  ·  " + std::to_string(pauseMin) + " min Pause" : std::string();
}

std::string entryCount(int count) { return std::to_string(count) + (count == 1 ? " Eintrag" : " Einträge"); }

std::string crewOutcome(int saved, int skipped) {
  auto colleagues = [](int n) { return std::to_string(n) + (n == 1 ? " Kollege" : " Kollegen"); };
  if (saved > 0)
    return colleagues(saved) + " gespeichert" + (skipped > 0 ? ", " + std::to_string(skipped) + " übersprungen" : "");
  if (skipped > 0) return colleagues(skipped) + " übersprungen";
  return "Keine Einträge gespeichert";
}

std::string mainButtonText(bool running, bool hasStamps, bool reviewOpen, bool saved, int colleagues) {
  if (saved) return "Gespeichert ✓";
  if (running || !hasStamps) return "";
  if (!reviewOpen) return "Bestätigen";
  if (colleagues <= 0) return "Speichern";
  return "Speichern (+ " + std::to_string(colleagues) + (colleagues == 1 ? " Kollege)" : " Kollegen)");
}

}  // namespace brixel::stamp
