#include "brixel/hours/form_rules.hpp"

#include <algorithm>
#include <cmath>

#include "brixel/text/js_number.hpp"
#include "brixel/timecalc/clock_time.hpp"
#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timecalc/net_minutes.hpp"

namespace brixel::hours {

namespace {

std::optional<int> minutesOf(std::string_view clock) {
  auto t = timecalc::parseClockTime(clock);
  if (!t) return std::nullopt;
  return t->hour * 60 + t->minute;
}

int leadingPause(std::string_view pause) {
  double p = text::readLeadingInt(pause);
  return std::isnan(p) ? 0 : static_cast<int>(p);
}

}  // namespace

NextTimes naechsteZeiten(std::string_view topEnd, std::string_view defaultStart, std::string_view defaultEnd,
                         int defaultPause) {
  NextTimes next;
  if (auto end = timecalc::parseClockTime(topEnd)) {
    next.from = timecalc::formatClockTime(*end);
    next.pauseMin = 0;
  } else {
    next.from = std::string(defaultStart);
    next.pauseMin = defaultPause;
  }
  auto start = minutesOf(next.from);
  auto end = minutesOf(defaultEnd);
  if (start && end && *end <= *start) {
    int later = std::min(*start + 60, 23 * 60 + 59);
    next.to = timecalc::formatClockTime({later / 60, later % 60});
  } else {
    next.to = std::string(defaultEnd);
  }
  return next;
}

std::vector<std::string> eintragHinweise(std::string_view from, std::string_view to, std::string_view pause) {
  std::vector<std::string> hints;
  auto start = minutesOf(from), end = minutesOf(to);
  if (!start || !end) return hints;
  if (*end < *start) hints.push_back("Hinweis: " + std::string(texte::BIS_VOR_VON));
  else if (leadingPause(pause) > *end - *start) hints.push_back("Hinweis: " + std::string(texte::PAUSE_ZU_LANG));
  return hints;
}

std::optional<std::string> eintragFehler(std::string_view from, std::string_view to, int pauseMin) {
  auto start = minutesOf(from), end = minutesOf(to);
  if (!start) return "Ungültige Uhrzeit bei „Von\": " + std::string(from);
  if (!end) return "Ungültige Uhrzeit bei „Bis\": " + std::string(to);
  if (*end <= *start) return std::string(texte::BIS_VOR_VON);
  if (pauseMin < 0 || pauseMin > *end - *start) return std::string(texte::PAUSE_ZU_LANG);
  return std::nullopt;
}

std::optional<std::string> lueckenText(const std::vector<FormEntry>& entries) {
  std::vector<std::pair<int, int>> spans;
  for (const auto& e : entries) {
    auto start = minutesOf(e.from), end = minutesOf(e.to);
    if (start && end) spans.emplace_back(*start, *end);
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::string> gaps;
  int reached = spans.empty() ? 0 : spans[0].second;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first > reached)
      gaps.push_back(timecalc::formatClockTime({reached / 60, reached % 60}) + " – " +
                     timecalc::formatClockTime({spans[i].first / 60, spans[i].first % 60}));
    reached = std::max(reached, spans[i].second);
  }
  if (gaps.empty()) return std::nullopt;
  std::string out = gaps.size() == 1 ? "Lücke: " : "Lücken: ";
  for (std::size_t i = 0; i < gaps.size(); ++i) out += (i ? ", " : "") + gaps[i];
  return out;
}

std::optional<std::string> duplikatText(const std::vector<FormEntry>& entries, const std::vector<FormEntry>& live) {
  for (const auto& e : entries)
    for (const auto& l : live)
      if (e.from == l.from && e.to == l.to && leadingPause(e.pause) == leadingPause(l.pause) &&
          text::trim(e.site) == text::trim(l.site))
        return "Eintrag existiert bereits (" + (e.site.empty() ? std::string("—") : e.site) + ", " + e.from + "–" + e.to +
               ")";
  return std::nullopt;
}

std::optional<std::string> tagessummeWarnung(int totalMinutes) {
  if (totalMinutes <= TAGESSUMME_GRENZE) return std::nullopt;
  return "Tagessumme: " + timecalc::formatHours(totalMinutes) + " — ungewöhnlich hoch";
}

}  // namespace brixel::hours
