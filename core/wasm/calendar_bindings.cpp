// Dates, weeks, months, quarters, German date texts and ISO instants (core/calendar).
#include <emscripten/bind.h>

#include "brixel/calendar/iso_instant.hpp"
#include "brixel/calendar/labels_de.hpp"
#include "brixel/calendar/periods.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;
using calendar::LocalDateTime;

EMSCRIPTEN_BINDINGS(brixel_calendar) {
  emscripten::value_object<LocalDateTime>("LocalDateTime")
      .field("year", &LocalDateTime::year)
      .field("month", &LocalDateTime::month)
      .field("day", &LocalDateTime::day)
      .field("hour", &LocalDateTime::hour)
      .field("minute", &LocalDateTime::minute)
      .field("second", &LocalDateTime::second)
      .field("millisecond", &LocalDateTime::millisecond);
  emscripten::value_object<calendar::DateRange>("DateRange")
      .field("start", &calendar::DateRange::start)
      .field("end", &calendar::DateRange::end)
      .field("label", &calendar::DateRange::label);

  emscripten::function("calendarConstants", optional_override([]() {
    val o = val::object();
    o.set("WEEKDAY_NAMES_DE", arrayOf(calendar::WEEKDAY_NAMES_DE));
    o.set("WEEKDAY_SHORT_DE", arrayOf(calendar::WEEKDAY_SHORT_DE));
    o.set("MONTH_NAMES_DE", arrayOf(calendar::MONTH_NAMES_DE));
    return o;
  }));

  emscripten::function("toDateStr", optional_override([](LocalDateTime t) { return calendar::toDateStr(t); }));
  emscripten::function("formatDateDE", optional_override([](val d) {
    return withDateOrText(d, [](auto date) { return calendar::formatDateDE(date); });
  }));
  emscripten::function("formatDateShort", optional_override([](LocalDateTime t) { return calendar::formatDateShort(t); }));
  emscripten::function("weekdayShort", optional_override([](LocalDateTime t) { return calendar::weekdayShort(t); }));
  emscripten::function("formatDateLongDE", optional_override([](LocalDateTime t) { return calendar::formatDateLongDE(t); }));
  emscripten::function("formatMonthYearDE", optional_override([](LocalDateTime t) { return calendar::formatMonthYearDE(t); }));
  emscripten::function("getISOWeek", optional_override([](LocalDateTime t) { return calendar::getISOWeek(t); }));
  emscripten::function("getISOWeekYear", optional_override([](LocalDateTime t) { return calendar::getISOWeekYear(t); }));
  emscripten::function("startOfDay", optional_override([](LocalDateTime t) { return calendar::startOfDay(t); }));
  emscripten::function("endOfDay", optional_override([](LocalDateTime t) { return calendar::endOfDay(t); }));
  emscripten::function("startOfWeek", optional_override([](LocalDateTime t) { return calendar::startOfWeek(t); }));
  emscripten::function("endOfWeek", optional_override([](LocalDateTime t) { return calendar::endOfWeek(t); }));
  emscripten::function("startOfMonth", optional_override([](LocalDateTime t) { return calendar::startOfMonth(t); }));
  emscripten::function("endOfMonth", optional_override([](LocalDateTime t) { return calendar::endOfMonth(t); }));
  emscripten::function("getQuarter", optional_override([](LocalDateTime t) { return calendar::getQuarter(t); }));
  emscripten::function("startOfQuarter", optional_override([](LocalDateTime t) { return calendar::startOfQuarter(t); }));
  emscripten::function("endOfQuarter", optional_override([](LocalDateTime t) { return calendar::endOfQuarter(t); }));
  emscripten::function("getDateRange", optional_override([](std::string kind, LocalDateTime t) {
    return calendar::getDateRange(kind, t);
  }));
  emscripten::function("addDays", optional_override([](LocalDateTime t, int days) { return calendar::addDays(t, days); }));
  emscripten::function("parseDateStr", optional_override([](std::string text) {
    return optionalDate(calendar::parseDateStr(text));
  }));
  emscripten::function("parseIsoInstantMs", optional_override([](std::string text) {
    auto ms = calendar::parseIsoInstantMs(text);
    return ms ? val(static_cast<double>(*ms)) : val::null();
  }));
}
