/*
 * Decides which tabs a user sees in the hub and the project detail view. A catalog name picks a
 * fixed tab table, each tab is checked against the user's enabled modules, role gate and finance
 * right, and the user's saved order and visibility are laid over the catalog. Tabs not mentioned
 * in the saved configuration are still shown, appended in catalog order.
 */
#include "brixel/projecthub/tabs.hpp"

#include <algorithm>

namespace brixel::projecthub {

const TabDef* tabKatalog(std::string_view katalog, std::size_t& size) {
  if (katalog == "hub") {
    size = HUB_TABS.size();
    return HUB_TABS.data();
  }
  if (katalog == "detail") {
    size = DETAIL_TABS.size();
    return DETAIL_TABS.data();
  }
  // An unknown catalog returns nullptr with size 0, which makes the visible tab list empty.
  size = 0;
  return nullptr;
}

bool tabErlaubt(const TabDef& tab, const TabNutzer& nutzer) {
  // Checks run in order: module enabled, then the role gate, then the finance right for finance
  // tabs; admin-like actors pass both the gates and the finance check but not the module check.
  if (!tab.module.empty() && !permissions::isModuleEnabled(nutzer.storedModules, tab.module)) return false;
  bool admin = permissions::isAdminLike(nutzer.actor);
  if (tab.gate == Gate::admin && !admin) return false;
  // The polier gate admits admin-like actors and the polier role.
  if (tab.gate == Gate::polier && !admin && nutzer.actor.role != "polier") return false;
  bool finanz = std::find(FINANZ_TABS.begin(), FINANZ_TABS.end(), tab.key) != FINANZ_TABS.end();
  if (finanz && !admin &&
      !permissions::flag(permissions::polierRechte(nutzer.actor, nutzer.storedPolier), "view_finances"))
    return false;
  return true;
}

std::vector<TabDef> sichtbareTabs(std::string_view katalog, const TabNutzer& nutzer,
                                  const std::vector<TabWahl>& konfiguration) {
  std::size_t size = 0;
  const TabDef* tabs = tabKatalog(katalog, size);
  // Marks each catalog tab already decided by the configuration, so duplicate keys in it are
  // ignored and hidden tabs are not appended again later.
  std::vector<bool> genommen(size, false);
  std::vector<TabDef> out;
  auto index = [&](std::string_view key) -> std::size_t {
    for (std::size_t i = 0; i < size; ++i)
      if (tabs[i].key == key) return i;
    // Returning size means the key is not in the catalog; such saved entries are skipped.
    return size;
  };
  for (const auto& wahl : konfiguration) {
    std::size_t i = index(wahl.key);
    if (i == size || genommen[i]) continue;
    genommen[i] = true;
    // The configuration fixes the order; a tab set invisible is consumed but not shown.
    if (wahl.visible && tabErlaubt(tabs[i], nutzer)) out.push_back(tabs[i]);
  }
  // Catalog tabs absent from the configuration are appended, e.g. with saved order [b, a] over
  // catalog [a, b, c] the result is b, a, c when all are allowed.
  for (std::size_t i = 0; i < size; ++i)
    if (!genommen[i] && tabErlaubt(tabs[i], nutzer)) out.push_back(tabs[i]);
  return out;
}

}  // namespace brixel::projecthub
