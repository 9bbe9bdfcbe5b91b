#pragma once
// The organisation's activity feed: event texts, icons and colours, the line shown for an
// entry, how long ago it happened and the day it is listed under.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::activity {

struct EventDef {
  std::string_view type;
  std::string_view text;  // placeholders {type}, {count}, {hours}, {format}
  std::string_view icon;
  std::string_view color;
};

inline constexpr std::array<EventDef, 12> EVENTS = {{
    {"project_created", "hat Projekt erstellt", "plus-circle", "#3b82f6"},
    {"project_activated", "hat Projekt freigegeben", "check-circle", "#10b981"},
    {"project_completed", "hat Projekt abgeschlossen", "award", "#8b5cf6"},
    {"protocol_added", "hat {type} dokumentiert", "file-text", "#f59e0b"},
    {"photos_added", "hat {count} Foto(s) hochgeladen", "camera", "#ec4899"},
    {"todo_added", "hat Aufgabe erstellt", "check-square", "#06b6d4"},
    {"todo_completed", "hat Aufgabe erledigt", "check", "#10b981"},
    {"material_added", "hat Material hinzugefügt", "package", "#f97316"},
    {"time_logged", "hat {hours} Arbeitszeit erfasst", "clock", "#6366f1"},
    {"team_time_logged", "hat Arbeitszeit für {count} Mitarbeiter erfasst", "users", "#8b5cf6"},
    {"data_exported", "hat {format}-Export erstellt", "download", "#0ea5e9"},
    {"file_downloaded", "hat Datei heruntergeladen", "file", "#64748b"},
}};

// An event type not in the table.
inline constexpr std::string_view OTHER_ICON = "activity";
inline constexpr std::string_view OTHER_COLOR = "#888";

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> PROTOCOL_TYPE_LABELS = {{
    {"notiz", "Notiz"}, {"problem", "Problem"}, {"fortschritt", "Fortschritt"}}};

struct EventStyle {
  std::string_view icon;
  std::string_view color;
};
EventStyle getEventIcon(std::string_view eventType);

// Label of a protocol type; an unknown one as stored, none as "Eintrag".
std::string protocolTypeLabel(std::string_view protocolType);

struct Entry {
  std::string eventType;
  std::string projectName;   // "" when none
  std::string metadataJson;  // a JSON object; anything else counts as empty
};

struct ActivityText {
  std::string text;    // follows the person's name: "hat Projekt erstellt"
  std::string detail;  // what and where: "\"Dach decken\" — in Neubau Müller"
};
ActivityText formatActivity(const Entry& entry);

// How long ago: "gerade eben", "vor 5 Min.", "vor 1 Std.", "gestern", "vor 3 Tagen", and
// from a week on the local date of the entry ("05.01.").
std::string relativeTime(std::int64_t elapsedMs, const calendar::LocalDateTime& thenLocal);

// "Heute", "Gestern", otherwise "Montag, 5. Januar".
std::string dayLabel(const calendar::LocalDateTime& day, const calendar::LocalDateTime& today);

struct DayGroup {
  std::string label;
  std::vector<std::size_t> entries;  // positions in the list, in list order
};
// Entries by local calendar day; groups in the order their first entry appears.
std::vector<DayGroup> groupByDay(const std::vector<calendar::LocalDateTime>& localTimes,
                                 const calendar::LocalDateTime& today);

}  // namespace brixel::activity
