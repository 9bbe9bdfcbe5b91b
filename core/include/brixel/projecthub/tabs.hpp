#pragma once
// The tab rows of the project hub and of a project's detail frame: catalogue, gates and the
// order a user's tab configuration gives them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/permissions/permissions.hpp"

namespace brixel::projecthub {

enum class Gate { keine, polier, admin };

struct TabDef {
  std::string_view key;
  std::string_view label;
  std::string_view module;  // empty: always on
  Gate gate;
};

inline constexpr std::array<TabDef, 14> HUB_TABS = {{
    {"alle", "Projekte", "", Gate::keine},
    {"angebote", "Angebote", "baustelle_angebote", Gate::polier},
    {"lv", "LV", "", Gate::polier},
    {"rechnungen", "Rechnungen", "baustelle_rechnungen", Gate::polier},
    {"material", "Einkauf", "", Gate::keine},
    {"formulare", "Formulare", "baustelle_formulare", Gate::keine},
    {"dokumente", "Dokumente", "", Gate::admin},
    {"vorlagen", "Vorlagen", "", Gate::polier},
    {"finanzen", "Finanzen", "baustelle_finanzen", Gate::polier},
    {"auswertungen", "Auswertungen", "baustelle_finanzen", Gate::polier},
    {"vergleich", "Vergleich", "baustelle_finanzen", Gate::polier},
    {"zeitleiste", "Zeitleiste", "planung_gantt", Gate::polier},
    {"einsatz", "Einsatz", "planung_einsatzplanung", Gate::polier},
    {"kapazitaet", "Kapazität", "planung_kapazitaet", Gate::polier},
}};

inline constexpr std::array<TabDef, 18> DETAIL_TABS = {{
    {"uebersicht", "Übersicht", "", Gate::keine},
    {"live", "Live", "", Gate::polier},
    {"tagebuch", "Tagebuch", "", Gate::keine},
    {"aufgaben", "Aufgaben", "baustelle_aufgaben", Gate::keine},
    {"stunden", "Stunden", "", Gate::keine},
    {"fotos", "Fotos", "baustelle_fotos", Gate::keine},
    {"material", "Material", "baustelle_material", Gate::keine},
    {"holzliste", "Holzliste", "baustelle_holzliste", Gate::keine},
    {"formulare", "Formulare", "baustelle_formulare", Gate::keine},
    {"dokumente", "Dokumente", "", Gate::keine},
    {"hinweise", "Hinweise", "baustelle_hinweise", Gate::keine},
    {"finanzen", "Finanzen", "baustelle_finanzen", Gate::polier},
    {"rapport", "Rapport", "baustelle_rapport", Gate::keine},
    {"abnahme", "Abnahme", "baustelle_abnahme", Gate::polier},
    {"aufmass", "Aufmaß", "baustelle_aufmass", Gate::keine},
    {"geruestregister", "Gerüste", "", Gate::keine},
    {"projektordner", "Projektordner", "", Gate::polier},
    {"kundenportal", "Kundenportal", "baustelle_fotos", Gate::polier},
}};

// Hidden from a polier without view_finances, whatever the catalogue.
inline constexpr std::array<std::string_view, 5> FINANZ_TABS = {"angebote", "rechnungen", "finanzen", "auswertungen",
                                                                "vergleich"};

inline constexpr std::string_view HUB_TABS_PAGE = "baustellen_tabs";
inline constexpr std::string_view DETAIL_TABS_PAGE = "projekt_detail_tabs";

// One entry of a saved tab configuration.
struct TabWahl {
  std::string key;
  bool visible = true;
};

struct TabNutzer {
  permissions::Actor actor;
  std::string storedPolier;   // organizations.polier_permissions
  std::string storedModules;  // organizations.enabled_modules
};

// "hub" or "detail"; anything else has no tabs.
const TabDef* tabKatalog(std::string_view katalog, std::size_t& size);

// The tabs the user may open, in the configured order: configured keys first (hidden ones
// dropped, unknown or repeated keys ignored), then the catalogue's remaining tabs in its order.
std::vector<TabDef> sichtbareTabs(std::string_view katalog, const TabNutzer& nutzer,
                                  const std::vector<TabWahl>& konfiguration);

// Whether the tab with `key` passes the gates (module, role, finance right).
bool tabErlaubt(const TabDef& tab, const TabNutzer& nutzer);

}  // namespace brixel::projecthub
