#pragma once
// German date texts.
#include <array>
#include <string>
#include <string_view>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::calendar {

// Index 0 = Sunday, as weekday() counts.
inline constexpr std::array<std::string_view, 7> WEEKDAY_NAMES_DE = {
    "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
inline constexpr std::array<std::string_view, 7> WEEKDAY_SHORT_DE = {"So", "Mo", "Di", "Mi",
                                                                     "Do", "Fr", "Sa"};
// Index 0 = January.
inline constexpr std::array<std::string_view, 12> MONTH_NAMES_DE = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// "YYYY-MM-DD"
std::string toDateStr(const LocalDateTime& date);
// "05.01.2026"
std::string formatDateDE(const LocalDateTime& date);
// From a "YYYY-MM-DD" text; "" when the text is not such a date.
std::string formatDateDE(std::string_view dateText);
// "05.01."
std::string formatDateShort(const LocalDateTime& date);
// "Mo", "Di", ... "So"
std::string weekdayShort(const LocalDateTime& date);
// "Montag, 5. Januar 2026"
std::string formatDateLongDE(const LocalDateTime& date);
// "Januar 2026"
std::string formatMonthYearDE(const LocalDateTime& date);

}  // namespace brixel::calendar
