// Net minutes, clock times, hour texts, rounding, stamps and the automatic pause (core/timecalc).
#include <emscripten/bind.h>

#include "brixel/timecalc/auto_pause_rule.hpp"
#include "brixel/timecalc/clock_time.hpp"
#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timecalc/net_minutes.hpp"
#include "brixel/timecalc/rounding.hpp"
#include "brixel/timecalc/stamps.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;
using calendar::LocalDateTime;

namespace {

// Copies a rule into a plain object under the same keys that the AutoPauseRule value_object below
// uses.
val ruleToVal(const timecalc::AutoPauseRule& r) {
  val o = val::object();
  o.set("enabled", r.enabled);
  o.set("afterMinutes", r.afterMinutes);
  o.set("pauseMinutes", r.pauseMinutes);
  return o;
}

std::vector<timecalc::Stamp> stampsFrom(const val& list) {
  // ref stores each stamp's position in the JS list. After calculatePauses or applyAutoPause,
  // stampsToVal reports it as "index" so results can be matched back to the caller's list.
  return listFrom(list, [](const val& s, unsigned i) {
    timecalc::Stamp st;
    st.startTime = strField(s, "startTime");
    st.roundedFrom = strField(s, "roundedFrom");
    st.roundedTo = strField(s, "roundedTo");
    // A fractional or missing pauseMin is passed through wholeMinutes, with 0 as the default.
    st.pauseMin = timecalc::wholeMinutes(numField(s, "pauseMin", 0));
    st.ref = static_cast<int>(i);
    return st;
  });
}

// [{index, pauseMin}] in result order; index points into the caller's list.
val stampsToVal(const std::vector<timecalc::Stamp>& stamps) {
  // Only the index and the computed pause leave C++. JS keeps the rest of each stamp itself.
  val out = val::array();
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    val o = val::object();
    o.set("index", stamps[i].ref);
    o.set("pauseMin", stamps[i].pauseMin);
    out.set(i, o);
  }
  return out;
}

}  // namespace

// These registrations let ClockTime and AutoPauseRule cross as plain objects in both directions.
// parseClockTime's result and the rule arguments of applyAutoPause and buildReview depend on them.
EMSCRIPTEN_BINDINGS(brixel_timecalc) {
  emscripten::value_object<timecalc::ClockTime>("ClockTime")
      .field("hour", &timecalc::ClockTime::hour)
      .field("minute", &timecalc::ClockTime::minute);
  emscripten::value_object<timecalc::AutoPauseRule>("AutoPauseRule")
      .field("enabled", &timecalc::AutoPauseRule::enabled)
      .field("afterMinutes", &timecalc::AutoPauseRule::afterMinutes)
      .field("pauseMinutes", &timecalc::AutoPauseRule::pauseMinutes);

  // Option lists become JS arrays through arrayOf. The default rule uses ruleToVal, so it has the
  // same keys as a passed-in rule.
  emscripten::function("timecalcConstants", optional_override([]() {
    val o = val::object();
    o.set("ROUNDING_OPTIONS", arrayOf(timecalc::ROUNDING_OPTIONS));
    o.set("DEFAULT_ROUNDING_MINUTES", timecalc::DEFAULT_ROUNDING_MINUTES);
    o.set("DEFAULT_PAUSE_ROUNDING_MINUTES", timecalc::DEFAULT_PAUSE_ROUNDING_MINUTES);
    o.set("DEFAULT_AUTO_PAUSE_RULE", ruleToVal(timecalc::DEFAULT_AUTO_PAUSE_RULE));
    o.set("AUTO_PAUSE_AFTER_OPTIONS", arrayOf(timecalc::AUTO_PAUSE_AFTER_OPTIONS));
    o.set("AUTO_PAUSE_MINUTES_OPTIONS", arrayOf(timecalc::AUTO_PAUSE_MINUTES_OPTIONS));
    return o;
  }));

  // Net minutes and clock times
  emscripten::function("calcNetMinutes", optional_override([](std::string start, std::string end, val pause) {
    // The pause may be a number or a text, each with its own overload. Anything else, such as null
    // or undefined, is treated as a 0.0 pause.
    if (pause.isNumber()) return timecalc::calcNetMinutes(start, end, pause.as<double>());
    if (pause.isString()) return timecalc::calcNetMinutes(start, end, std::string_view(pause.as<std::string>()));
    return timecalc::calcNetMinutes(start, end, 0.0);
  }));
  emscripten::function("calcNetMinutesStrict", optional_override([](std::string start, std::string end, std::string pause) {
    return timecalc::calcNetMinutesStrict(start, end, pause);
  }));
  emscripten::function("calcNetMinutesPayroll", optional_override([](std::string start, std::string end, val pause) {
    // Only numeric pauses count here. A text pause is treated as 0, unlike calcNetMinutes.
    return timecalc::calcNetMinutesPayroll(start, end, pause.isNumber() ? pause.as<double>() : 0.0);
  }));
  emscripten::function("parseClockTime", optional_override([](std::string text) {
    auto t = timecalc::parseClockTime(text);
    // A parsed time crosses as {hour, minute} through the ClockTime value_object. An unparsable
    // text yields null.
    return t ? val(*t) : val::null();
  }));
  emscripten::function("parseMins", optional_override([](std::string text) { return timecalc::parseMins(text); }));
  emscripten::function("formatClockTime", &timecalc::formatClockTime);

  // Hour texts
  emscripten::function("formatHours", optional_override([](double m) {
    // JS minutes may be fractional, so they pass through wholeMinutes before formatting. The same
    // holds for formatBalance and formatDuration below.
    return timecalc::formatHours(timecalc::wholeMinutes(m));
  }));
  emscripten::function("formatBalance", optional_override([](double m) {
    return timecalc::formatBalance(timecalc::wholeMinutes(m));
  }));
  emscripten::function("formatOvertimeEstimate", &timecalc::formatOvertimeEstimate);
  emscripten::function("formatDecimalHours", &timecalc::formatDecimalHours);
  emscripten::function("formatDuration", optional_override([](double m) {
    return timecalc::formatDuration(timecalc::wholeMinutes(m));
  }));

  // Rounding
  emscripten::function("roundToInterval", optional_override([](LocalDateTime t, int step) {
    return timecalc::roundToInterval(t, step);
  }));
  emscripten::function("formatRounded", optional_override([](LocalDateTime t, int step) {
    return timecalc::formatRounded(t, step);
  }));
  emscripten::function("roundStampedPause", optional_override([](double ms, int step) {
    return timecalc::roundStampedPause(ms, step);
  }));

  // Stamps and the automatic pause
  emscripten::function("calculatePauses", optional_override([](val stamps) {
    // The input order is recorded in ref, so each result entry's "index" points into the array
    // passed here.
    return stampsToVal(timecalc::calculatePauses(stampsFrom(stamps)));
  }));
  emscripten::function("applyAutoPause", optional_override([](val stamps, timecalc::AutoPauseRule rule) {
    // The returned stamps are reduced to {index, pauseMin} like calculatePauses. autoApplied and
    // autoMinutes are added beside them.
    auto r = timecalc::applyAutoPause(stampsFrom(stamps), rule);
    val o = val::object();
    o.set("stamps", stampsToVal(r.stamps));
    o.set("autoApplied", r.autoApplied);
    o.set("autoMinutes", r.autoMinutes);
    return o;
  }));
  emscripten::function("autoPauseText", &timecalc::autoPauseText);
  emscripten::function("parseAutoPauseRule", optional_override([](val stored) {
    // Any non-string stored value, such as null, undefined or a number, is handled as "nothing
    // stored". A string is copied into s so the string_view refers to a live string during the
    // call.
    if (!stored.isString()) return timecalc::parseAutoPauseRule(std::nullopt);
    std::string s = stored.as<std::string>();
    return timecalc::parseAutoPauseRule(std::string_view(s));
  }));
  emscripten::function("autoPauseRuleToJson", &timecalc::autoPauseRuleToJson);
}
