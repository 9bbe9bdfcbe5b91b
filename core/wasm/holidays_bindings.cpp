// Public holidays, work-day sets and working days (core/holidays). Holidays cross as
// {date: "YYYY-MM-DD", name}.
#include <emscripten/bind.h>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/holidays/holidays.hpp"
#include "brixel/holidays/work_days.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

// Each holiday becomes {date, name}. The date is the toDateStr text, and the order of the core
// list is kept.
val holidaysToVal(const std::vector<holidays::Holiday>& list) {
  val out = val::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    val h = val::object();
    h.set("date", calendar::toDateStr(list[i].date));
    h.set("name", std::string(list[i].name));
    out.set(i, h);
  }
  return out;
}

// Copies the ints into a fresh JS array, index by index.
val intsToVal(const std::vector<int>& items) {
  val out = val::array();
  for (std::size_t i = 0; i < items.size(); ++i) out.set(i, items[i]);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_holidays) {
  emscripten::function("holidaysConstants", optional_override([]() {
    val states = val::array();
    // Each state becomes {code, name}, in BUNDESLAENDER order.
    for (std::size_t i = 0; i < holidays::BUNDESLAENDER.size(); ++i) {
      val s = val::object();
      s.set("code", std::string(holidays::BUNDESLAENDER[i].code));
      s.set("name", std::string(holidays::BUNDESLAENDER[i].name));
      states.set(i, s);
    }
    val o = val::object();
    o.set("BUNDESLAENDER", states);
    o.set("DEFAULT_WORK_DAYS", arrayOf(holidays::DEFAULT_WORK_DAYS));
    return o;
  }));
  emscripten::function("getHolidaysForYear", optional_override([](int year, std::string state) {
    return holidaysToVal(holidays::getHolidaysForYear(year, state));
  }));
  emscripten::function("getHolidaysForRange", optional_override([](val start, val end, std::string state) {
    auto s = dateOrTextFrom(start), e = dateOrTextFrom(end);
    // If either bound does not read as a date, the result is an empty array rather than an error.
    return holidaysToVal(s && e ? holidays::getHolidaysForRange(*s, *e, state) : std::vector<holidays::Holiday>{});
  }));
  // Position of the holiday on the date in a list of "YYYY-MM-DD" texts, or -1.
  emscripten::function("findHolidayIndex", optional_override([](val date, val dates) {
    // A date that cannot be read answers -1 before the list is even converted.
    auto d = dateOrTextFrom(date);
    if (!d) return -1;
    auto list = listFrom(dates, [](const val& v, unsigned) {
      // An entry that is not text, or fails parseDateStr, becomes the zero date (0, 0, 0) with an
      // empty name. It keeps its slot, so the returned position still matches the caller's array
      // index.
      auto day = v.isString() ? calendar::parseDateStr(v.as<std::string>()) : std::nullopt;
      return holidays::Holiday{day.value_or(calendar::LocalDateTime{0, 0, 0}), ""};
    });
    auto i = holidays::findHolidayIndex(*d, list);
    // The optional position from the core search becomes an int, with -1 when it is absent.
    return i ? static_cast<int>(*i) : -1;
  }));
  emscripten::function("isWeekendDay", optional_override([](val date, val workDays) {
    auto d = dateOrTextFrom(date);
    // A date that cannot be read is never treated as a weekend day.
    return d ? holidays::isWeekendDay(*d, intsFrom(workDays)) : false;
  }));
  emscripten::function("getWorkingDays", optional_override([](val start, val end, std::string state, val workDays) {
    auto s = dateOrTextFrom(start), e = dateOrTextFrom(end);
    // The count crosses as a double. Bounds that cannot be read give 0.
    return s && e ? static_cast<double>(holidays::getWorkingDays(*s, *e, state, intsFrom(workDays))) : 0.0;
  }));
  emscripten::function("workDaysOf", optional_override([](val person, val organization) {
    // The person list and the organisation list go to workDaysOf in that order, each converted by
    // intsFrom.
    return intsToVal(holidays::workDaysOf(intsFrom(person), intsFrom(organization)));
  }));
  emscripten::function("toggleWorkDay", optional_override([](val days, int day) {
    // The toggled set comes back as a new array built from the core result. The caller's array is
    // not written to.
    return intsToVal(holidays::toggleWorkDay(intsFrom(days), day));
  }));
}
