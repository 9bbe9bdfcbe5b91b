#include "brixel/calendar/labels_de.hpp"
#include "brixel/format/format_de.hpp"
#include "brixel/notifications/notifications.hpp"
#include "brixel/text/js_number.hpp"

namespace brixel::notifications {
namespace {

std::string s(std::string_view text) { return std::string(text); }

std::string quoted(std::string_view text) { return "\"" + s(text) + "\""; }

std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

Message kolonnePush(std::string_view name, double hours, std::string_view site) {
  return {"Stunden gestempelt",
          s(name) + " hat " + format::formatNumberDE(hours, 2) + "h für dich auf " + s(site) + " gestempelt"};
}

Message stundenPush(std::string_view editor, bool created, std::string_view date, std::string_view site) {
  std::string day = calendar::formatDateDE(date);
  return {created ? "Stunden eingetragen" : "Stunden bearbeitet",
          s(editor) + " hat deine Stunden (" + s(site) + ", " + (day.empty() ? s(date) : day) + ") " +
              (created ? "eingetragen" : "bearbeitet")};
}

Message reminderPush(std::string_view sender, std::string_view text) {
  return {sender.empty() ? "Erinnerung" : "Erinnerung von " + s(sender), s(text::trim(text))};
}

Message wareneingangPush(std::string_view receiver, std::string_view supplier, long long positions,
                         std::string_view project) {
  return {"Wareneingang", s(receiver) + " hat " + std::to_string(positions) +
                              (positions == 1 ? " Position" : " Positionen") + " von " + s(supplier) + " für " +
                              quoted(project) + " eingebucht"};
}

Message beanstandungPush(std::string_view supplier, const std::vector<std::string>& articles) {
  std::string names;
  for (std::size_t i = 0; i < articles.size() && i < 3; ++i) names += (i ? ", " : "") + articles[i];
  if (articles.size() > 3) names += " (+" + std::to_string(articles.size() - 3) + ")";
  return {"Beanstandung bei Wareneingang", s(supplier) + ": " + names};
}

std::optional<std::string> reminderTextFehler(std::string_view text) {
  std::string_view trimmed = text::trim(text);
  if (trimmed.empty()) return "Die Erinnerung hat keinen Text.";
  if (characters(trimmed) > REMINDER_TEXT_MAX)
    return "Die Erinnerung ist zu lang für eine Push-Nachricht: höchstens " + std::to_string(REMINDER_TEXT_MAX) +
           " Zeichen.";
  return std::nullopt;
}

}  // namespace brixel::notifications
