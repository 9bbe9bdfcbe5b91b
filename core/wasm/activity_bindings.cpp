// The activity feed's texts, times and day groups (core/activity).
#include <emscripten/bind.h>

#include "brixel/activity/activity.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

EMSCRIPTEN_BINDINGS(brixel_activity) {
  emscripten::function("getEventIcon", optional_override([](std::string eventType) {
    // Icon and colour are copied into std::string before they are set on the object.
    activity::EventStyle style = activity::getEventIcon(eventType);
    val o = val::object();
    o.set("icon", std::string(style.icon));
    o.set("color", std::string(style.color));
    return o;
  }));
  emscripten::function("formatActivity", optional_override([](std::string eventType, std::string projectName,
                                                               std::string metadataJson) {
    // The three arguments form the core's input aggregate in the order type, project name,
    // metadata JSON.
    activity::ActivityText out = activity::formatActivity({eventType, projectName, metadataJson});
    val o = val::object();
    o.set("text", out.text);
    o.set("detail", out.detail);
    return o;
  }));
  emscripten::function("relativeTime", optional_override([](double elapsedMs, calendar::LocalDateTime then) {
    // The JS double is truncated to a 64-bit millisecond count.
    return activity::relativeTime(static_cast<std::int64_t>(elapsedMs), then);
  }));
  emscripten::function("groupByDay", optional_override([](val times, calendar::LocalDateTime today) {
    // Each list element must convert to LocalDateTime via val::as.
    auto days = listFrom(times, [](const val& v, unsigned) { return v.as<calendar::LocalDateTime>(); });
    val out = val::array();
    auto groups = activity::groupByDay(days, today);
    // Each group becomes {label, entries}. Groups and entries keep the order the core returns.
    for (std::size_t g = 0; g < groups.size(); ++g) {
      val entries = val::array();
      for (std::size_t i = 0; i < groups[g].entries.size(); ++i) entries.set(i, groups[g].entries[i]);
      val o = val::object();
      o.set("label", groups[g].label);
      o.set("entries", entries);
      out.set(g, o);
    }
    return out;
  }));
}
