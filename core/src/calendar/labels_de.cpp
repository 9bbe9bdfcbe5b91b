#include "brixel/calendar/labels_de.hpp"

#include <cstdio>

namespace brixel::calendar {
namespace {

std::string dmy(const LocalDateTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.day, t.month, t.year);
  return buf;
}

}  // namespace

std::string toDateStr(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

std::string formatDateDE(const LocalDateTime& date) { return dmy(normalize(date)); }

std::string formatDateDE(std::string_view dateText) {
  auto t = parseDateStr(dateText);
  return t ? dmy(*t) : std::string();
}

std::string formatDateShort(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.", t.day, t.month);
  return buf;
}

std::string weekdayShort(const LocalDateTime& date) {
  return std::string(WEEKDAY_SHORT_DE[static_cast<std::size_t>(weekday(date))]);
}

std::string formatDateLongDE(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  return std::string(WEEKDAY_NAMES_DE[static_cast<std::size_t>(weekday(t))]) + ", " +
         std::to_string(t.day) + ". " + std::string(MONTH_NAMES_DE[static_cast<std::size_t>(t.month - 1)]) +
         " " + std::to_string(t.year);
}

std::string formatMonthYearDE(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  return std::string(MONTH_NAMES_DE[static_cast<std::size_t>(t.month - 1)]) + " " + std::to_string(t.year);
}

}  // namespace brixel::calendar
