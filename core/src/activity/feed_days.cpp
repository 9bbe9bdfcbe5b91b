#include "brixel/activity/activity.hpp"
#include "brixel/calendar/labels_de.hpp"

namespace brixel::activity {
namespace {

constexpr std::int64_t MINUTE = 60 * 1000;
constexpr std::int64_t HOUR = 60 * MINUTE;
constexpr std::int64_t DAY = 24 * HOUR;

std::int64_t dayNumber(const calendar::LocalDateTime& t) {
  calendar::LocalDateTime n = calendar::normalize(t);
  return calendar::daysFromCivil(n.year, n.month, n.day);
}

}  // namespace

std::string relativeTime(std::int64_t elapsedMs, const calendar::LocalDateTime& thenLocal) {
  if (elapsedMs < MINUTE) return "gerade eben";
  if (elapsedMs < HOUR) return "vor " + std::to_string(elapsedMs / MINUTE) + " Min.";
  if (elapsedMs < DAY) return "vor " + std::to_string(elapsedMs / HOUR) + " Std.";
  std::int64_t days = elapsedMs / DAY;
  if (days == 1) return "gestern";
  if (days < 7) return "vor " + std::to_string(days) + " Tagen";
  return calendar::formatDateShort(calendar::normalize(thenLocal));
}

std::string dayLabel(const calendar::LocalDateTime& day, const calendar::LocalDateTime& today) {
  std::int64_t back = dayNumber(today) - dayNumber(day);
  if (back == 0) return "Heute";
  if (back == 1) return "Gestern";
  calendar::LocalDateTime d = calendar::normalize(day);
  return std::string(calendar::WEEKDAY_NAMES_DE[calendar::weekday(d)]) + ", " + std::to_string(d.day) + ". " +
         std::string(calendar::MONTH_NAMES_DE[d.month - 1]);
}

std::vector<DayGroup> groupByDay(const std::vector<calendar::LocalDateTime>& localTimes,
                                 const calendar::LocalDateTime& today) {
  std::vector<DayGroup> groups;
  std::vector<std::int64_t> keys;
  for (std::size_t i = 0; i < localTimes.size(); ++i) {
    std::int64_t key = dayNumber(localTimes[i]);
    std::size_t g = 0;
    while (g < keys.size() && keys[g] != key) ++g;
    if (g == keys.size()) {
      keys.push_back(key);
      groups.push_back({dayLabel(localTimes[i], today), {}});
    }
    groups[g].entries.push_back(i);
  }
  return groups;
}

}  // namespace brixel::activity
