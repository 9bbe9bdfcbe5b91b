#include "brixel/calendar/labels_de.hpp"
#include "brixel/json/json.hpp"
#include "brixel/trash/trash.hpp"

namespace brixel::trash {

namespace {

std::string text(const json::Value* row, std::string_view column) {
  if (!row || column.empty()) return "";
  const json::Value* v = row->find(column);
  return v && v->isString() ? v->string : "";
}

// "2026-05-31" → "31.05.26"; anything else as it is.
std::string shortDate(const std::string& date) {
  auto parsed = calendar::parseDateStr(date.substr(0, 10));
  if (!parsed) return date;
  std::string de = calendar::formatDateDE(*parsed);  // 31.05.2026
  return de.substr(0, 6) + de.substr(8);
}

std::string withPerson(std::string name, std::string_view person) {
  return person.empty() ? name : name + " (" + std::string(person) + ")";
}

std::string absenceLabel(const std::string& stored) {
  if (stored.empty()) return "Abwesenheit";
  for (const auto& [key, label] : ABSENCE_TYPE_LABELS)
    if (key == stored) return std::string(label);
  return stored;
}

// A quoted name: „name"
std::string quoted(std::string_view name) { return "\u201E" + std::string(name) + "\""; }

std::string restoreNote(std::string_view type) {
  if (type == "time_entry")
    return "Hinweis: Falls für denselben Tag bereits neue Stundeneinträge existieren, bleiben diese bestehen. Bitte "
           "prüfe anschließend auf doppelte Einträge.";
  if (type == "absence")
    return "Hinweis: Falls für denselben Zeitraum bereits eine andere Abwesenheit eingetragen wurde, kann es zu "
           "Überschneidungen kommen. Bitte prüfe anschließend die Abwesenheiten.";
  if (type == "calendar_event")
    return "Hinweis: Der Termin wird wiederhergestellt und ist wieder im Kalender sichtbar — auch wenn inzwischen ein "
           "anderer Termin zur gleichen Zeit existiert.";
  if (type == "project")
    return "Hinweis: Das Projekt wird mit allen zugehörigen Daten (Aufgaben, Protokoll, Unterlagen etc.) "
           "wiederhergestellt.";
  if (type == "task") return "Hinweis: Die Aufgabe wird im zugehörigen Projekt wiederhergestellt.";
  return "";
}

}  // namespace

std::string cutName(std::string_view name) {
  // Characters are code points: UTF-8 continuation bytes do not start one.
  std::size_t chars = 0;
  std::size_t cut = name.size();
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
    if (chars == 57) cut = i;
    ++chars;
  }
  return chars > 60 ? std::string(name.substr(0, cut)) + "..." : std::string(name);
}

std::string trashItemName(std::string_view type, std::string_view rowJson, std::string_view person) {
  auto parsed = json::parse(rowJson);
  const json::Value* row = parsed && parsed->isObject() ? &*parsed : nullptr;
  if (type == "time_entry") {
    std::string site = text(row, "site");
    return withPerson((site.empty() ? "Kein Projekt" : site) + " — " + shortDate(text(row, "date")), person);
  }
  if (type == "absence")
    return withPerson(absenceLabel(text(row, "type")) + ": " + shortDate(text(row, "from_date")) + "–" +
                          shortDate(text(row, "to_date")),
                      person);
  if (type == "protocol" || type == "hint") {
    std::string body = text(row, "text");
    return body.empty() ? (type == "protocol" ? "Protokolleintrag" : "Hinweis") : cutName(body);
  }
  const TrashType* t = findTrashType(type);
  std::string name = t ? text(row, t->nameColumn) : "";
  return name.empty() ? trashTypeLabel(type) : name;
}

std::string trashItemSubtitle(std::string_view type, std::string_view rowJson) {
  const TrashType* t = findTrashType(type);
  if (!t || t->subtitleColumn.empty()) return "";
  auto parsed = json::parse(rowJson);
  return text(parsed && parsed->isObject() ? &*parsed : nullptr, t->subtitleColumn);
}

std::string deletedOnText(const calendar::LocalDateTime& deletedLocal) {
  return "Gelöscht am " + shortDate(calendar::toDateStr(deletedLocal));
}

std::string daysLeftText(int days) { return "noch " + std::to_string(days) + (days == 1 ? " Tag" : " Tage"); }

bool daysLeftUrgent(int days) { return days <= 5; }

std::string entryCountText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " Eintrag" : " Einträge");
}

Question restoreQuestion(std::string_view type, std::string_view name) {
  std::string note = restoreNote(type);
  std::string message = quoted(name) + " wiederherstellen?" + (note.empty() ? "" : "\n\n" + note);
  return {"Wiederherstellen?", message, "Abbrechen", "Wiederherstellen"};
}

Question deleteQuestion(std::string_view name) {
  return {"Endgültig löschen?", quoted(name) + " wird unwiderruflich gelöscht und kann nicht wiederhergestellt werden.",
          "Abbrechen", "Endgültig löschen"};
}

Question emptyQuestion() {
  return {"Papierkorb leeren?",
          "Alle Einträge werden endgültig gelöscht. Diese Aktion kann nicht rückgängig gemacht werden.", "Abbrechen",
          "Alles löschen"};
}

}  // namespace brixel::trash
