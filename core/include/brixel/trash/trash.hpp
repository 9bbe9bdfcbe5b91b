#pragma once
// The trash: which tables hold deleted rows of which kind, how an item is named and grouped,
// who sees which rows, how long a row stays, and the texts of the trash screen.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::trash {

// Which rows of a type belong to the caller's organisation.
enum class Scope {
  organization,  // the row's organization_id
  own_user,      // the row's user_id is the caller
  project,       // the row's project belongs to the organisation
  restore_only,  // not listed; restored and deleted by id
};

struct TrashType {
  std::string_view type;
  std::string_view table;
  std::string_view label;
  std::string_view icon;
  std::string_view group;
  std::string_view nameColumn;      // "" when the name is built (see trashItemName)
  std::string_view subtitleColumn;  // "" for none
  Scope scope;
};

inline constexpr std::array<TrashType, 23> TRASH_TYPES = {{
    {"project", "projects", "Projekt", "briefcase", "projekte", "name", "address", Scope::organization},
    {"offer", "project_offers", "Angebot", "file-text", "angebote", "title", "", Scope::organization},
    {"contact", "org_contacts", "Kontakt", "users", "kontakte", "company", "contact_name", Scope::organization},
    {"time_entry", "time_entries", "Stundeneintrag", "clock", "stunden", "", "", Scope::organization},
    {"file", "org_files", "Datei", "file", "dokumente", "title", "file_name", Scope::organization},
    {"folder", "org_folders", "Ordner", "folder", "dokumente", "name", "", Scope::organization},
    {"form_template", "form_templates", "Formular-Vorlage", "clipboard", "formulare", "name", "", Scope::organization},
    {"form_entry", "form_entries", "Formular-Eintrag", "clipboard", "formulare", "", "", Scope::restore_only},
    {"project_template", "project_templates", "Projekt-Vorlage", "layers", "formulare", "name", "", Scope::organization},
    {"calendar_event", "calendar_events", "Termin", "calendar", "kalender", "title", "", Scope::organization},
    {"shopping_item", "shopping_items", "Einkaufsliste", "shopping-cart", "sonstiges", "title", "", Scope::organization},
    {"absence", "absences", "Abwesenheit", "user-minus", "kalender", "", "", Scope::organization},
    {"user_task", "user_tasks", "Aufgabe", "check-square", "aufgaben", "text", "", Scope::organization},
    {"private_project", "private_projects", "Privates Projekt", "home", "projekte", "name", "", Scope::own_user},
    {"reminder", "reminders", "Erinnerung", "bell", "sonstiges", "title", "", Scope::own_user},
    {"task", "project_tasks", "Aufgabe", "check-square", "aufgaben", "title", "", Scope::project},
    {"protocol", "project_protocol", "Protokoll", "book", "sonstiges", "", "", Scope::project},
    {"milestone", "project_milestones", "Termin/Meilenstein", "flag", "sonstiges", "title", "", Scope::project},
    {"hint", "project_hints", "Hinweis", "alert-circle", "sonstiges", "", "", Scope::project},
    {"finance_item", "project_finance_items", "Finanzposition", "dollar-sign", "sonstiges", "description", "",
     Scope::project},
    {"order", "project_orders", "Bestellung", "truck", "sonstiges", "supplier", "", Scope::project},
    {"subcontractor", "project_subcontractors", "Subunternehmer", "tool", "sonstiges", "company", "", Scope::project},
    {"invoice", "project_invoices", "Rechnung", "credit-card", "sonstiges", "title", "", Scope::project},
}};

struct TrashGroup {
  std::string_view key;
  std::string_view label;
};
// The filter chips, in order.
inline constexpr std::array<TrashGroup, 10> TRASH_GROUPS = {{
    {"alle", "Alle"}, {"projekte", "Projekte"}, {"angebote", "Angebote"}, {"kontakte", "Kontakte"},
    {"stunden", "Stunden"}, {"dokumente", "Dokumente"}, {"formulare", "Formulare"}, {"kalender", "Kalender"},
    {"aufgaben", "Aufgaben"}, {"sonstiges", "Sonstiges"},
}};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> ABSENCE_TYPE_LABELS = {{
    {"urlaub", "Urlaub"}, {"krank", "Krank"}, {"feiertag", "Feiertag"}, {"sonstiges", "Sonstiges"},
    {"elternzeit", "Elternzeit"}, {"fortbildung", "Fortbildung"}, {"skug", "Schlechtwetter/KA"}}};

inline constexpr int RETENTION_DAYS = 30;
inline constexpr std::string_view UNKNOWN_DELETER = "Unbekannt";

// Nothing for a type not in the table.
const TrashType* findTrashType(std::string_view type);
// Unknown types: the type key, "trash-2" and "sonstiges".
std::string trashTypeLabel(std::string_view type);
std::string trashTypeIcon(std::string_view type);
std::string getTrashFilter(std::string_view type);

// Admins and poliers see every row of the organisation in the trash; everyone else only what
// they created, or their own hours and absences, and their own-user rows.
bool trashSeesAll(std::string_view role);
// The column that names the row's owner for someone who does not see all.
std::string trashOwnerColumn(std::string_view type);

// 30 minus the whole days since the deletion, at least 0.
int trashDaysRemaining(std::int64_t elapsedMs);

// The name of a row (`rowJson`: the row as read, a JSON object) of `type`; `person` is the
// name of the row's person for hours and absences ("" when unknown).
std::string trashItemName(std::string_view type, std::string_view rowJson, std::string_view person);
// The subtitle column's text; "" for none.
std::string trashItemSubtitle(std::string_view type, std::string_view rowJson);
// Longer than 60 characters: the first 57 and "...".
std::string cutName(std::string_view name);

// Row texts of the trash screen.
std::string deletedOnText(const calendar::LocalDateTime& deletedLocal);  // "Gelöscht am 05.01.26"
std::string daysLeftText(int days);                                       // "noch 1 Tag", "noch 3 Tage"
bool daysLeftUrgent(int days);                                            // 5 days or fewer
std::string entryCountText(std::size_t count);                            // "1 Eintrag", "2 Einträge"

struct Question {
  std::string title;
  std::string message;
  std::string cancel;
  std::string confirm;
};
Question restoreQuestion(std::string_view type, std::string_view name);
Question deleteQuestion(std::string_view name);
Question emptyQuestion();

inline constexpr std::string_view RETENTION_NOTE =
    "Gelöschte Inhalte werden 30 Tage aufbewahrt und können wiederhergestellt werden.";

}  // namespace brixel::trash
