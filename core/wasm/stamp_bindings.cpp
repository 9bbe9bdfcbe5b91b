// Stamp clock (core/stamp): ids, the workshop, booked pauses, the review, overlaps, the
// site-report split and the running display's texts.
#include <emscripten/bind.h>

#include "brixel/stamp/day.hpp"
#include "brixel/stamp/display.hpp"
#include "brixel/stamp/records.hpp"
#include "brixel/stamp/running.hpp"
#include "brixel/timecalc/net_minutes.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

// Turns an absent text into JS null instead of an empty string, so the JS side can tell "no text"
// apart from "".
val optionalText(const std::optional<std::string>& s) { return s ? val(*s) : val::null(); }

// Builds a DayStamp from a plain JS object by its field names. Missing numbers read as 0. pauseMin
// goes through timecalc::wholeMinutes before it is stored, while totalPauseMs is stored as read.
stamp::DayStamp dayStamp(const val& s) {
  return {strField(s, "site"),      strField(s, "startTime"),       strField(s, "roundedFrom"),
          strField(s, "roundedTo"), numField(s, "totalPauseMs", 0), timecalc::wholeMinutes(numField(s, "pauseMin", 0))};
}

// The list index that listFrom supplies is ignored. Each element is converted on its own, in list
// order.
std::vector<stamp::DayStamp> dayStamps(const val& list) {
  return listFrom(list, [](const val& s, unsigned) { return dayStamp(s); });
}

// Pushes each int onto a new JS array in the same order, so JS index i matches items[i].
val intsToVal(const std::vector<int>& items) {
  val out = val::array();
  for (int v : items) out.call<void>("push", v);
  return out;
}

// Flattens a Review into a plain object whose keys match the struct fields. The pauses vector
// becomes a JS number array.
val reviewToVal(const stamp::Review& r) {
  val o = val::object();
  o.set("pauses", intsToVal(r.pauses));
  o.set("autoMinutes", r.autoMinutes);
  o.set("autoText", r.autoText);
  o.set("countText", r.countText);
  o.set("totalMinutes", r.totalMinutes);
  o.set("totalText", r.totalText);
  return o;
}

}  // namespace

// Each wrapper converts its JS arguments into stamp types, calls into brixel::stamp, then converts
// the result back. Functions bound by plain pointer rely on embind's own conversion of strings and
// numbers.
EMSCRIPTEN_BINDINGS(brixel_stamp) {
  emscripten::function("stampConstants", optional_override([]() {
    val o = val::object();
    // The constant is wrapped in std::string so embind can hand it to JS as a string.
    o.set("WERKSTATT_SITE", std::string(stamp::WERKSTATT_SITE));
    return o;
  }));
  // JS passes both values as doubles. The casts truncate them toward zero before stempelId sees
  // them.
  emscripten::function("stempelId", optional_override([](double nowMs, double random) {
    return stamp::stempelId(static_cast<std::int64_t>(nowMs), static_cast<std::uint64_t>(random));
  }));
  emscripten::function("werkstattName", optional_override([](std::string name) { return stamp::werkstattName(name); }));
  emscripten::function("isWerkstatt", optional_override([](std::string site, std::string projectId, std::string name) {
    return stamp::isWerkstatt(site, projectId, name);
  }));
  // The stamps array goes through dayStamps. The int vector that comes back becomes a JS array.
  emscripten::function("bookedPauses", optional_override([](val stamps, int pauseStep) {
    return intsToVal(stamp::bookedPauses(dayStamps(stamps), pauseStep));
  }));
  // Net minutes, or null for a stamp without an end.
  emscripten::function("stampNetMinutes", optional_override([](val s) {
    auto net = stamp::stampNetMinutes(dayStamp(s));
    return net ? val(*net) : val::null();
  }));
  emscripten::function("entryEnd", optional_override([](val s) {
    return stamp::entryEnd(dayStamp(s));
  }));
  // rule crosses as a plain {enabled, afterMinutes, pauseMinutes} object. This works through the
  // AutoPauseRule value_object registered in the timecalc bindings.
  emscripten::function("buildReview", optional_override([](val stamps, int pauseStep, timecalc::AutoPauseRule rule) {
    return reviewToVal(stamp::buildReview(dayStamps(stamps), pauseStep, rule));
  }));
  emscripten::function("reviewTotals", optional_override([](val stamps) {
    return reviewToVal(stamp::reviewTotals(dayStamps(stamps)));
  }));
  // from, to and self are passed through unchanged. The result is null when overlapText yields no
  // text.
  emscripten::function("overlapText", optional_override([](std::string from, std::string to, val stamps, int self) {
    return optionalText(stamp::overlapText(from, to, dayStamps(stamps), self));
  }));
  // Both numbers are passed straight to reportSplit. Its int vector comes back as a JS array.
  emscripten::function("reportSplit", optional_override([](int net, int count) {
    return intsToVal(stamp::reportSplit(net, count));
  }));
  emscripten::function("removeQuestion", optional_override([](std::string site) { return stamp::removeQuestion(site); }));
  // {totalPauseMs, from, to} or null when no pause runs.
  emscripten::function("closePause", optional_override([](std::string pauseStart, double total, std::string now) {
    auto closed = stamp::closePause(pauseStart, total, now);
    if (!closed) return val::null();
    val o = val::object();
    o.set("totalPauseMs", closed->totalPauseMs);
    o.set("from", closed->from);
    o.set("to", closed->to);
    return o;
  }));
  emscripten::function("workedMs", optional_override([](std::string start, std::string now, double total,
                                                        std::string pauseStart) {
    return stamp::workedMs(start, now, total, pauseStart);
  }));
  // Bound by function pointer, so embind converts the arguments and the result directly.
  emscripten::function("elapsedText", &stamp::elapsedText);
  emscripten::function("pauseLine", optional_override([](int n, std::string from, std::string to, double ms) {
    return stamp::pauseLine(n, from, to, ms);
  }));
  emscripten::function("pauseTotalLine", optional_override([](double ms, int step) {
    return optionalText(stamp::pauseTotalLine(ms, step));
  }));
  // Like the bindings just above and below, no wrapper is needed because the signature uses only
  // types embind converts itself.
  emscripten::function("listPauseText", &stamp::listPauseText);
  emscripten::function("entryCount", &stamp::entryCount);
  emscripten::function("crewOutcome", &stamp::crewOutcome);
  emscripten::function("mainButtonText", &stamp::mainButtonText);
}
