#pragma once
// The project list of the hub: filter, sort keys, groupings, kanban columns and the summary line.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/json/json.hpp"

namespace brixel::projecthub {

struct HubProjekt {
  std::string id, name, client, address, status;
  std::string folderId;  // empty: no folder
  std::vector<std::string> tagIds;
  std::optional<double> createdAt, updatedAt;  // milliseconds
  std::string createdMonth;  // local "YYYY-MM" of the creation, empty without date
  bool isSystemDefault = false;
};

struct HubOrdner {
  std::string id, parentId, name;
};

struct HubTag {
  std::string id, name;
};

struct HubFilter {
  bool office = true;  // office: a folder includes its sub-folders; field: the exact folder
  bool isAdmin = false;
  std::string status = "alle";
  std::string search;
  std::vector<std::string> tagIds;
  std::string folderId;
  std::string sortBy = "aktualisiert";
  std::string groupBy = "keine";
};

struct HubEingabe {
  std::vector<HubProjekt> projects;
  std::vector<HubOrdner> folders;
  std::vector<HubTag> tags;
  std::vector<std::string> pinnedIds;
  std::vector<std::string> bedarfIds;  // projects with open shopping-list entries
  HubFilter filter;
};

struct HubGruppe {
  std::string key, label;  // key "" is the no-value group
  std::vector<std::string> ids;
};

struct KanbanSpalte {
  std::string status, label;
  std::vector<std::string> ids;
};

struct HubListe {
  std::vector<std::string> ids;  // filtered, in order
  std::vector<HubGruppe> groups;  // empty without grouping
  std::array<KanbanSpalte, 4> kanban;
  std::vector<std::pair<std::string, int>> statusCounts;  // "alle" first, then the visible statuses
  std::string summary;
  bool showGeneral = false;  // the "Allgemein" card above the list
};

struct SortDef {
  std::string_view key, label;
};
inline constexpr std::array<SortDef, 10> SORT_KEYS = {{
    {"aktualisiert", "Zuletzt bearbeitet"},
    {"erstellt", "Erstellt am (neu zuerst)"},
    {"erstellt_alt", "Erstellt am (alt zuerst)"},
    {"name", "Name A–Z"},
    {"auftraggeber", "Auftraggeber A–Z"},
    {"adresse", "Adresse / PLZ"},
    {"prioritaet", "Priorität (Tag)"},
    {"status", "Status"},
    {"ordner", "Ordner"},
    {"tag", "Tag"},
}};

inline constexpr std::array<SortDef, 5> GROUP_KEYS = {{
    {"keine", "Keine Gruppierung"},
    {"ordner", "Ordner"},
    {"auftraggeber", "Auftraggeber"},
    {"tag", "Tag"},
    {"monat", "Monat"},
}};

namespace texte {
inline constexpr std::string_view OHNE_ORDNER = "Ohne Ordner";
inline constexpr std::string_view OHNE_AUFTRAGGEBER = "Ohne Auftraggeber";
inline constexpr std::string_view OHNE_TAG = "Ohne Tag";
inline constexpr std::string_view OHNE_DATUM = "Ohne Datum";
}  // namespace texte

// German order of texts: letters before their accented forms only when all else is equal,
// case last (lower first), ß as ss.
int vergleicheDeutsch(std::string_view a, std::string_view b);

// 2 for "priorität hoch"/"prio hoch" in a tag name, 1 for "… mittel", else 0.
int prioritaetsRang(const std::vector<std::string>& tagNames);

// Status targets a card offers in the kanban: every status but its own; archiving has its own
// flow, and drafts are offered to admins only.
std::vector<std::string> kanbanZiele(std::string_view status, bool isAdmin);

HubListe hubListe(const HubEingabe& eingabe);

// The input as JSON: {projects, folders, tags, pinnedIds, bedarfIds, filter}.
HubEingabe hubEingabeAusJson(const json::Value& v);

}  // namespace brixel::projecthub
