#include <cmath>

#include "brixel/activity/activity.hpp"
#include "brixel/calendar/labels_de.hpp"
#include "brixel/format/format_de.hpp"
#include "brixel/json/json.hpp"

namespace brixel::activity {
namespace {

const EventDef* eventDef(std::string_view type) {
  for (const auto& e : EVENTS)
    if (e.type == type) return &e;
  return nullptr;
}

// A metadata value as text: strings as stored, numbers in German format; "" otherwise.
std::string metaText(const json::Value& meta, std::string_view key) {
  const json::Value* v = meta.find(key);
  if (!v) return "";
  if (v->isString()) return v->string;
  if (v->isNumber() && std::isfinite(v->number)) return format::formatNumberDE(v->number, 2);
  return "";
}

std::string quoted(const std::string& text) { return text.empty() ? "" : "\"" + text + "\""; }

// "YYYY-MM-DD" as "05.01."; anything else as stored.
std::string shortDate(const std::string& date) {
  auto parsed = calendar::parseDateStr(date);
  return parsed ? calendar::formatDateShort(*parsed) : date;
}

std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += " — ";
    out += part;
  }
  return out;
}

// Replaces `placeholder` by `value`; an empty value takes its space along.
std::string fill(std::string_view text, std::string_view placeholder, const std::string& value) {
  std::string out(text);
  auto at = out.find(placeholder);
  if (at == std::string::npos) return out;
  if (value.empty() && at > 0 && out[at - 1] == ' ') out.erase(at - 1, placeholder.size() + 1);
  else out.replace(at, placeholder.size(), value);
  return out;
}

}  // namespace

EventStyle getEventIcon(std::string_view eventType) {
  const EventDef* e = eventDef(eventType);
  return e ? EventStyle{e->icon, e->color} : EventStyle{OTHER_ICON, OTHER_COLOR};
}

std::string protocolTypeLabel(std::string_view protocolType) {
  for (const auto& [key, label] : PROTOCOL_TYPE_LABELS)
    if (key == protocolType) return std::string(label);
  return protocolType.empty() ? "Eintrag" : std::string(protocolType);
}

ActivityText formatActivity(const Entry& entry) {
  json::Value meta = json::parse(entry.metadataJson).value_or(json::Value{});
  if (!meta.isObject()) meta = json::Value{};
  const std::string& type = entry.eventType;
  const EventDef* def = eventDef(type);
  std::string text = def ? std::string(def->text) : type;
  std::string where = entry.projectName.empty() ? "" : "in " + entry.projectName;
  std::string detail = where;

  if (type == "protocol_added") {
    text = fill(text, "{type}", protocolTypeLabel(metaText(meta, "protocol_type")));
    detail = joined({metaText(meta, "text_preview"), where});
  } else if (type == "photos_added") {
    std::string count = metaText(meta, "count");
    text = fill(text, "{count}", count.empty() ? "1" : count);
  } else if (type == "todo_added" || type == "todo_completed") {
    detail = joined({quoted(metaText(meta, "todo_text")), where});
  } else if (type == "material_added") {
    detail = joined({quoted(metaText(meta, "material_title")), where});
  } else if (type == "time_logged" || type == "team_time_logged") {
    if (type == "time_logged") {
      std::string hours = metaText(meta, "total_hours");
      text = fill(text, "{hours}", hours.empty() ? "" : hours + "h");
    } else {
      text = fill(text, "{count}", metaText(meta, "member_count"));
    }
    std::string date = metaText(meta, "date");
    detail = joined({date.empty() ? "" : "am " + shortDate(date), where});
  } else if (type == "project_created" || type == "project_activated" || type == "project_completed") {
    detail = quoted(entry.projectName);
  } else if (type == "data_exported") {
    std::string format = metaText(meta, "format");
    text = fill(text, "{format}", format.empty() ? "Daten" : format);
    detail = joined({metaText(meta, "description"), where});
  } else if (type == "file_downloaded") {
    detail = joined({metaText(meta, "file_name"), where});
  }
  return {text, detail};
}

}  // namespace brixel::activity
