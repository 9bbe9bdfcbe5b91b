#include "brixel/holidays/work_days.hpp"

#include <algorithm>
#include <cstdint>

#include "brixel/holidays/holidays.hpp"

namespace brixel::holidays {
namespace {

using calendar::LocalDateTime;

std::int64_t dayNumber(const LocalDateTime& t) {
  const LocalDateTime d = calendar::normalize(t);
  return calendar::daysFromCivil(d.year, d.month, d.day);
}

int weekdayOf(std::int64_t dayNo) {
  const std::int64_t w = (dayNo + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<int>(w < 0 ? w + 7 : w);
}

bool contains(const WorkDays& set, int day) { return std::binary_search(set.begin(), set.end(), day); }

}  // namespace

WorkDays normalizeWorkDays(const std::vector<int>& days) {
  WorkDays out;
  for (int d : days) {
    if (d >= 0 && d <= 6) out.push_back(d);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

WorkDays workDaysOf(const std::vector<int>& person, const std::vector<int>& organization) {
  for (const auto* set : {&person, &organization}) {
    WorkDays days = normalizeWorkDays(*set);
    if (!days.empty()) return days;
  }
  return {DEFAULT_WORK_DAYS.begin(), DEFAULT_WORK_DAYS.end()};
}

WorkDays toggleWorkDay(const std::vector<int>& days, int day) {
  WorkDays set = normalizeWorkDays(days);
  if (day < 0 || day > 6) return set;
  auto at = std::lower_bound(set.begin(), set.end(), day);
  if (at != set.end() && *at == day) {
    if (set.size() > 1) set.erase(at);
  } else {
    set.insert(at, day);
  }
  return set;
}

bool isWeekendDay(const LocalDateTime& date, const std::vector<int>& workDays) {
  return !contains(workDaysOf(workDays), calendar::weekday(date));
}

long long getWorkingDays(const LocalDateTime& start, const LocalDateTime& end, std::string_view state,
                         const std::vector<int>& workDays) {
  const std::int64_t first = dayNumber(start), last = dayNumber(end);
  if (last < first) return 0;
  const WorkDays set = workDaysOf(workDays);
  long long count = 0;
  for (int w : set) {
    const std::int64_t firstOfWeekday = first + (w - weekdayOf(first) + 7) % 7;
    if (firstOfWeekday <= last) count += (last - firstOfWeekday) / 7 + 1;
  }
  // Two holidays may share a day (Christi Himmelfahrt on 1 May), so count days, not holidays.
  const int lastYear = calendar::civilFromDays(last).year;
  for (int year = calendar::civilFromDays(first).year; year <= lastYear; ++year) {
    std::vector<std::int64_t> off;
    for (const Holiday& h : getHolidaysForYear(year, state)) {
      const std::int64_t d = dayNumber(h.date);
      if (d >= first && d <= last && contains(set, weekdayOf(d))) off.push_back(d);
    }
    std::sort(off.begin(), off.end());
    count -= std::unique(off.begin(), off.end()) - off.begin();
  }
  return count;
}

}  // namespace brixel::holidays
