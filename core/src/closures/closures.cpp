#include "brixel/closures/closures.hpp"

#include <cstdio>

namespace brixel::closures {

std::string closureKey(std::string_view userId, int year, int month) {
  char buf[32];
  std::snprintf(buf, sizeof buf, ":%d-%02d", year, month);
  return std::string(userId) + buf;
}

std::optional<std::size_t> findClosureIndex(const std::vector<MonthClosure>& closures, std::string_view userId,
                                            int year, int month) {
  for (std::size_t i = 0; i < closures.size(); ++i) {
    const MonthClosure& c = closures[i];
    if (c.user_id == userId && c.year == year && c.month == month) return i;
  }
  return std::nullopt;
}

std::optional<MonthClosure> findClosure(const std::vector<MonthClosure>& closures, std::string_view userId, int year,
                                        int month) {
  auto i = findClosureIndex(closures, userId, year, month);
  if (!i) return std::nullopt;
  return closures[*i];
}

bool isMonthLocked(const std::vector<MonthClosure>& closures, std::string_view userId,
                   const calendar::LocalDateTime& date, bool lockEnabled) {
  if (!lockEnabled) return false;
  calendar::LocalDateTime t = calendar::normalize(date);
  return findClosureIndex(closures, userId, t.year, t.month).has_value();
}

bool isMonthLocked(const std::vector<MonthClosure>& closures, std::string_view userId, std::string_view dateText,
                   bool lockEnabled) {
  auto d = calendar::parseDateStr(dateText);
  return d && isMonthLocked(closures, userId, *d, lockEnabled);
}

}  // namespace brixel::closures
