// Completeness of recorded days under the three rules.
#include <algorithm>
#include <set>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/holidays/holidays.hpp"
#include "brixel/holidays/work_days.hpp"
#include "brixel/text/js_number.hpp"
#include "brixel/timeaccount/timeaccount.hpp"
#include "days.hpp"

namespace brixel::timeaccount {

using detail::dayNumber;

Vollstaendigkeit vollstaendigkeit(Regel regel, const std::vector<Eintrag>& entries,
                                  const std::vector<absences::Absence>& absences, std::string_view from,
                                  std::string_view to, const std::vector<int>& workDays, std::string_view state,
                                  std::string_view today) {
  Vollstaendigkeit v;
  auto a = dayNumber(from), b = dayNumber(to), t = dayNumber(today);
  if (!a || !b || !t || *a > *b) return v;
  std::set<std::int64_t> filled;
  for (const auto& e : entries)
    if (auto d = dayNumber(e.date)) filled.insert(*d);
  // The Go team view counts from the person's first entry; without one nothing is due.
  std::optional<std::int64_t> first;
  if (regel == Regel::teamGo && !filled.empty()) first = *filled.begin();
  const auto days = holidays::workDaysOf(workDays);
  const auto list = detail::spans(absences);
  const auto holidayList = holidays::getHolidaysForRange(calendar::civilFromDays(*a), calendar::civilFromDays(*b), state);
  auto notOvertime = [](const absences::Absence& x) { return x.type != "Überstunden"; };
  auto approvedNotOvertime = [](const absences::Absence& x) {
    return x.type != "Überstunden" && absences::isApproved(x);
  };
  auto any = [](const absences::Absence&) { return true; };
  for (std::int64_t d = *a; d <= *b; ++d) {
    const auto date = calendar::civilFromDays(d);
    Tag tag{calendar::toDateStr(date), "", ""};
    auto holiday = holidays::isHoliday(date, holidayList);
    const detail::Span* absent = regel == Regel::eigene  ? detail::covering(list, d, approvedNotOvertime)
                                 : regel == Regel::teamOps ? detail::covering(list, d, any)
                                                           : nullptr;
    if (!detail::isWorkDay(d, days)) {
      tag.art = "frei";
    } else if (holiday) {
      tag.art = "feiertag";
      tag.name = std::string(holiday->name);
    } else if (d > *t) {
      tag.art = "zukunft";
    } else if (absent) {
      tag.art = "abwesend";
      tag.name = absent->absence->type;
    } else if (regel == Regel::teamGo && (!first || d < *first)) {
      tag.art = "frei";
    } else {
      const detail::Span* fills = regel == Regel::teamGo ? detail::covering(list, d, notOvertime) : nullptr;
      ++v.soll;
      if (filled.count(d) || fills) {
        ++v.erfasst;
        tag.art = filled.count(d) ? "erfasst" : "abwesend";
        if (!filled.count(d)) tag.name = fills->absence->type;
      } else {
        tag.art = "fehlt";
        v.fehlend.push_back(tag.date);
      }
    }
    v.tage.push_back(std::move(tag));
  }
  v.prozent = v.soll == 0 ? 100 : static_cast<int>(text::roundHalfUp(100.0 * v.erfasst / v.soll));
  return v;
}

std::string fehltText(const Vollstaendigkeit& v) {
  if (v.fehlend.empty()) return "Vollständig";
  std::string out = "Fehlt: ";
  for (std::size_t i = 0; i < v.fehlend.size(); ++i) {
    auto d = parseKontoDatum(v.fehlend[i]);
    if (i) out += ", ";
    out += calendar::weekdayShort(*d) + " " + calendar::formatDateShort(*d);
  }
  return out;
}

}  // namespace brixel::timeaccount
