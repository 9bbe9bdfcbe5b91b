#pragma once
// Days, ISO weeks, months, quarters and the ranges the hours screens show.
#include <string>
#include <string_view>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::calendar {

LocalDateTime startOfDay(const LocalDateTime& date);  // 00:00:00.000
LocalDateTime endOfDay(const LocalDateTime& date);    // 23:59:59.999

int getISOWeek(const LocalDateTime& date);
// Year of the week's Thursday (2027-01-01 -> 2026).
int getISOWeekYear(const LocalDateTime& date);

LocalDateTime startOfWeek(const LocalDateTime& date);  // Monday 00:00
LocalDateTime endOfWeek(const LocalDateTime& date);    // Sunday 23:59:59.999
LocalDateTime startOfMonth(const LocalDateTime& date);
LocalDateTime endOfMonth(const LocalDateTime& date);

int getQuarter(const LocalDateTime& date);  // 1-4
LocalDateTime startOfQuarter(const LocalDateTime& date);
LocalDateTime endOfQuarter(const LocalDateTime& date);

struct DateRange {
  LocalDateTime start;
  LocalDateTime end;
  std::string label;
};

// kind "day" or "week"; anything else means the calendar month.
DateRange getDateRange(std::string_view kind, const LocalDateTime& date);

}  // namespace brixel::calendar
