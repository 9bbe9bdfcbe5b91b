#include "days.hpp"

#include <algorithm>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/holidays/holidays.hpp"
#include "brixel/text/js_number.hpp"
#include "brixel/timecalc/net_minutes.hpp"
#include "brixel/timeaccount/timeaccount.hpp"

namespace brixel::timeaccount::detail {

std::optional<std::int64_t> dayNumber(std::string_view text) {
  auto d = parseKontoDatum(text);
  if (!d) return std::nullopt;
  return calendar::daysFromCivil(d->year, d->month, d->day);
}

std::string dayText(std::int64_t day) { return calendar::toDateStr(calendar::civilFromDays(day)); }

std::unordered_set<std::int64_t> holidayDays(std::int64_t from, std::int64_t to, std::string_view state) {
  std::unordered_set<std::int64_t> out;
  if (to < from) return out;
  for (const auto& h : holidays::getHolidaysForRange(calendar::civilFromDays(from), calendar::civilFromDays(to), state))
    out.insert(calendar::daysFromCivil(h.date.year, h.date.month, h.date.day));
  return out;
}

bool isWorkDay(std::int64_t day, const std::vector<int>& workDays) {
  // 1970-01-01 was a Thursday (4).
  const int wd = static_cast<int>(((day % 7) + 7 + 4) % 7);
  return std::find(workDays.begin(), workDays.end(), wd) != workDays.end();
}

std::vector<Span> spans(const std::vector<absences::Absence>& list) {
  std::vector<Span> out;
  for (const auto& a : list) {
    auto from = dayNumber(a.from_date);
    auto to = dayNumber(a.to_date);
    if (from && to) out.push_back({*from, *to, &a});
  }
  return out;
}

bool reducesTarget(const absences::Absence& a) {
  if (!absences::isApproved(a)) return false;
  return std::find(SOLL_REDUZIERENDE_ABWESENHEITEN.begin(), SOLL_REDUZIERENDE_ABWESENHEITEN.end(), a.type) !=
         SOLL_REDUZIERENDE_ABWESENHEITEN.end();
}

int strictMinutes(std::string_view from, std::string_view to, double pause) {
  return timecalc::calcNetMinutesStrict(from, to, text::toFixed(pause, 3));
}

}  // namespace brixel::timeaccount::detail
