#include "brixel/calendar/periods.hpp"

#include "brixel/calendar/labels_de.hpp"

namespace brixel::calendar {
namespace {

LocalDateTime thursdayOfWeek(const LocalDateTime& date) {
  LocalDateTime d = startOfDay(date);
  int isoDay = (weekday(d) + 6) % 7;  // Monday 0 ... Sunday 6
  return addDays(d, 3 - isoDay);
}

}  // namespace

LocalDateTime startOfDay(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  t.hour = t.minute = t.second = t.millisecond = 0;
  return t;
}

LocalDateTime endOfDay(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  t.hour = 23;
  t.minute = 59;
  t.second = 59;
  t.millisecond = 999;
  return t;
}

int getISOWeek(const LocalDateTime& date) {
  LocalDateTime thu = thursdayOfWeek(date);
  std::int64_t dayOfYear = daysFromCivil(thu.year, thu.month, thu.day) - daysFromCivil(thu.year, 1, 1);
  return static_cast<int>(dayOfYear / 7) + 1;
}

int getISOWeekYear(const LocalDateTime& date) { return thursdayOfWeek(date).year; }

LocalDateTime startOfWeek(const LocalDateTime& date) {
  LocalDateTime d = startOfDay(date);
  return addDays(d, -((weekday(d) + 6) % 7));
}

LocalDateTime endOfWeek(const LocalDateTime& date) { return endOfDay(addDays(startOfWeek(date), 6)); }

LocalDateTime startOfMonth(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  return makeDate(t.year, t.month, 1);
}

LocalDateTime endOfMonth(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  return endOfDay(makeDate(t.year, t.month, daysInMonth(t.year, t.month)));
}

int getQuarter(const LocalDateTime& date) { return (normalize(date).month - 1) / 3 + 1; }

LocalDateTime startOfQuarter(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  return makeDate(t.year, (getQuarter(t) - 1) * 3 + 1, 1);
}

LocalDateTime endOfQuarter(const LocalDateTime& date) {
  LocalDateTime t = normalize(date);
  return endOfMonth(makeDate(t.year, getQuarter(t) * 3, 1));
}

DateRange getDateRange(std::string_view kind, const LocalDateTime& date) {
  if (kind == "day") return {startOfDay(date), endOfDay(date), formatDateLongDE(date)};
  if (kind == "week") {
    return {startOfWeek(date), endOfWeek(date),
            std::string("KW ") + std::to_string(getISOWeek(date)) + ", " + std::to_string(getISOWeekYear(date))};
  }
  return {startOfMonth(date), endOfMonth(date), formatMonthYearDE(date)};
}

}  // namespace brixel::calendar
