#pragma once
// German public holidays per federal state, computed per calendar year (nothing is stored).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::holidays {

struct Bundesland {
  std::string_view code;  // stored in organizations.bundesland
  std::string_view name;
};

inline constexpr std::array<Bundesland, 16> BUNDESLAENDER = {{
    {"BW", "Baden-Württemberg"},
    {"BY", "Bayern"},
    {"BE", "Berlin"},
    {"BB", "Brandenburg"},
    {"HB", "Bremen"},
    {"HH", "Hamburg"},
    {"HE", "Hessen"},
    {"MV", "Mecklenburg-Vorpommern"},
    {"NI", "Niedersachsen"},
    {"NW", "Nordrhein-Westfalen"},
    {"RP", "Rheinland-Pfalz"},
    {"SL", "Saarland"},
    {"SN", "Sachsen"},
    {"ST", "Sachsen-Anhalt"},
    {"SH", "Schleswig-Holstein"},
    {"TH", "Thüringen"},
}};

struct Holiday {
  calendar::LocalDateTime date;  // 00:00
  std::string_view name;

  friend bool operator==(const Holiday&, const Holiday&) = default;
};

// Gregorian computus (Meeus/Jones/Butcher).
calendar::LocalDateTime easterSunday(int year);

// The nine nationwide holidays, then the state's own; the code is compared in upper
// case, an empty or unknown code adds nothing.
std::vector<Holiday> getHolidaysForYear(int year, std::string_view state = {});

// Every calendar year from the start's year to the end's year.
std::vector<Holiday> getHolidaysForRange(const calendar::LocalDateTime& start, const calendar::LocalDateTime& end,
                                         std::string_view state = {});

// The holiday on the date's calendar day (the time of day is ignored), or its position.
std::optional<std::size_t> findHolidayIndex(const calendar::LocalDateTime& date, const std::vector<Holiday>& holidays);
std::optional<Holiday> isHoliday(const calendar::LocalDateTime& date, const std::vector<Holiday>& holidays);

}  // namespace brixel::holidays
