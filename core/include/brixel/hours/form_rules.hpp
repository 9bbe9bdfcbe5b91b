#pragma once
// Rules of the day form and the crew form: the next entry's times, hints, gaps, duplicates,
// the day-total warning, and the checks every stored entry passes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::hours {

namespace texte {
inline constexpr std::string_view BIS_VOR_VON = "„Bis\" muss nach „Von\" liegen.";
inline constexpr std::string_view PAUSE_ZU_LANG = "Pause ist größer als die Arbeitszeit.";
inline constexpr std::string_view WOCHENENDE = "Hinweis: Du erfasst Stunden an einem Wochenende.";
inline constexpr std::string_view LUECKE_FRAGE = "Nicht erfasste Zeit — fehlt ein Eintrag?";
inline constexpr std::string_view OHNE_PROJEKT = "Zeitslot ohne Projekt — tippe zum Zuweisen.";
}  // namespace texte

inline constexpr int TAGESSUMME_GRENZE = 600;  // minutes

struct FormEntry {
  std::string from;
  std::string to;
  std::string pause;  // form text
  std::string site;
};

struct NextTimes {
  std::string from;
  std::string to;
  int pauseMin = 0;
};

// A new entry on top: starts at the top entry's end (pause 0) when that is a valid clock
// time, else at the default start with the default pause; ends at the default end, or an
// hour after the start (at most 23:59) when the default end is not later than the start.
NextTimes naechsteZeiten(std::string_view topEnd, std::string_view defaultStart, std::string_view defaultEnd,
                         int defaultPause);

// The entry's hints in order ("Hinweis: " + text).
std::vector<std::string> eintragHinweise(std::string_view from, std::string_view to, std::string_view pause);

// Why an entry cannot be stored: an unreadable clock time, an end not after the start, or a
// pause longer than the span; nothing when it is fine.
std::optional<std::string> eintragFehler(std::string_view from, std::string_view to, int pauseMin);

// "Lücke: 12:00 – 12:30" or "Lücken: a – b, c – d" over the entries sorted by start;
// nothing without a gap. Entries with unreadable times are left out.
std::optional<std::string> lueckenText(const std::vector<FormEntry>& entries);

// "Eintrag existiert bereits (<site or —>, <from>–<to>)" for the first new entry whose start,
// end, pause and site equal a live entry's.
std::optional<std::string> duplikatText(const std::vector<FormEntry>& entries, const std::vector<FormEntry>& live);

// "Tagessumme: <hours> — ungewöhnlich hoch" above 600 minutes.
std::optional<std::string> tagessummeWarnung(int totalMinutes);

}  // namespace brixel::hours
