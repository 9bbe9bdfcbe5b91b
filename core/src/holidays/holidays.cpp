#include "brixel/holidays/holidays.hpp"

#include <string>

namespace brixel::holidays {
namespace {

using calendar::LocalDateTime;

// Days relative to Easter Sunday, or a fixed month and day.
struct Rule {
  std::string_view name;
  int easterOffset;  // used when month == 0
  int month;
  int day;
  std::string_view states;  // codes separated by blanks; empty: nationwide
};

constexpr int kEaster = 0;
constexpr int kBussUndBettag = -1;  // month marker for the Wednesday before 23 November

constexpr std::array<Rule, 17> kRules = {{
    {"Neujahr", 0, 1, 1, ""},
    {"Karfreitag", -2, kEaster, 0, ""},
    {"Ostermontag", 1, kEaster, 0, ""},
    {"Tag der Arbeit", 0, 5, 1, ""},
    {"Christi Himmelfahrt", 39, kEaster, 0, ""},
    {"Pfingstmontag", 50, kEaster, 0, ""},
    {"Tag der Dt. Einheit", 0, 10, 3, ""},
    {"1. Weihnachtstag", 0, 12, 25, ""},
    {"2. Weihnachtstag", 0, 12, 26, ""},
    {"Hl. Drei Könige", 0, 1, 6, "BW BY ST"},
    {"Frauentag", 0, 3, 8, "BE MV"},
    {"Fronleichnam", 60, kEaster, 0, "BW BY HE NW RP SL SN TH"},
    {"Mariä Himmelfahrt", 0, 8, 15, "BY SL"},
    {"Weltkindertag", 0, 9, 20, "TH"},
    {"Reformationstag", 0, 10, 31, "BB HB HH MV NI SN ST SH TH"},
    {"Allerheiligen", 0, 11, 1, "BW BY NW RP SL"},
    {"Buß- und Bettag", 0, kBussUndBettag, 0, "SN"},
}};

bool appliesTo(const Rule& rule, std::string_view state) {
  if (rule.states.empty()) return true;
  if (state.size() != 2) return false;
  for (std::size_t i = 0; i + 1 < rule.states.size(); i += 3) {
    if (rule.states.substr(i, 2) == state) return true;
  }
  return false;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

LocalDateTime dateOf(const Rule& rule, int year, const LocalDateTime& easter) {
  if (rule.month == kEaster) return calendar::addDays(easter, rule.easterOffset);
  if (rule.month == kBussUndBettag) {
    // The last Wednesday strictly before 23 November: 16 to 22 November.
    LocalDateTime nov22 = calendar::makeDate(year, 11, 22);
    return calendar::addDays(nov22, -((calendar::weekday(nov22) - 3 + 7) % 7));
  }
  return calendar::makeDate(year, rule.month, rule.day);
}

}  // namespace

LocalDateTime easterSunday(int year) {
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int n = h + l - 7 * m + 114;
  return calendar::makeDate(year, n / 31, n % 31 + 1);
}

std::vector<Holiday> getHolidaysForYear(int year, std::string_view state) {
  const std::string code = upper(state);
  const LocalDateTime easter = easterSunday(year);
  std::vector<Holiday> out;
  for (const Rule& rule : kRules) {
    if (appliesTo(rule, code)) out.push_back({dateOf(rule, year, easter), rule.name});
  }
  return out;
}

std::vector<Holiday> getHolidaysForRange(const LocalDateTime& start, const LocalDateTime& end, std::string_view state) {
  std::vector<Holiday> out;
  const int last = calendar::normalize(end).year;
  for (int year = calendar::normalize(start).year; year <= last; ++year) {
    auto list = getHolidaysForYear(year, state);
    out.insert(out.end(), list.begin(), list.end());
  }
  return out;
}

std::optional<std::size_t> findHolidayIndex(const LocalDateTime& date, const std::vector<Holiday>& holidays) {
  const LocalDateTime d = calendar::normalize(date);
  for (std::size_t i = 0; i < holidays.size(); ++i) {
    const LocalDateTime& h = holidays[i].date;
    if (h.year == d.year && h.month == d.month && h.day == d.day) return i;
  }
  return std::nullopt;
}

std::optional<Holiday> isHoliday(const LocalDateTime& date, const std::vector<Holiday>& holidays) {
  auto i = findHolidayIndex(date, holidays);
  if (!i) return std::nullopt;
  return holidays[*i];
}

}  // namespace brixel::holidays
