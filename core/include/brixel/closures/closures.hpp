#pragma once
// Month closures (`month_closures`) and the lock test for writers of hours and absences.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::closures {

struct MonthClosure {
  std::string id;
  std::string organization_id;
  std::string user_id;
  int year = 0;
  int month = 0;  // 1-12
  std::string locked_by;
  std::string locked_at;
};

// "<user id>:2026-05"
std::string closureKey(std::string_view userId, int year, int month);

// False while the lock setting is off; otherwise true when the user has a
// closure for the calendar year and month of the date.
bool isMonthLocked(const std::vector<MonthClosure>& closures, std::string_view userId,
                   const calendar::LocalDateTime& date, bool lockEnabled);
// Same for a "YYYY-MM-DD" date text; an unreadable text is not locked.
bool isMonthLocked(const std::vector<MonthClosure>& closures, std::string_view userId, std::string_view dateText,
                   bool lockEnabled);

// Position of the closure of that person and month, or nothing.
std::optional<std::size_t> findClosureIndex(const std::vector<MonthClosure>& closures, std::string_view userId,
                                            int year, int month);
std::optional<MonthClosure> findClosure(const std::vector<MonthClosure>& closures, std::string_view userId, int year,
                                        int month);

}  // namespace brixel::closures
