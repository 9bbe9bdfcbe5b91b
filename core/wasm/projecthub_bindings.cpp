// The project hub: tab gates, the list (filter, sort, groups, kanban, summary) and the dialog
// rules (core/projecthub).
#include <emscripten/bind.h>

#include "brixel/json/json.hpp"
#include "brixel/projecthub/hub_list.hpp"
#include "brixel/projecthub/hub_texts.hpp"
#include "brixel/projecthub/tabs.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;
namespace hub = brixel::projecthub;

namespace {

// Copies the string_view into an owning std::string before building the val.
val textVal(std::string_view s) { return val(std::string(s)); }

// Turns any range of items that have key and label into [{key, label}], in iteration order.
template <typename Defs>
val keysAndLabels(const Defs& defs) {
  val out = val::array();
  unsigned i = 0;
  for (const auto& d : defs) {
    val o = val::object();
    o.set("key", textVal(d.key));
    o.set("label", textVal(d.label));
    out.set(i++, o);
  }
  return out;
}

// Gathers the sort keys, group keys, bulk targets, page names and texts into one object for the JS
// side.
val constants() {
  val o = val::object();
  o.set("SORT_KEYS", keysAndLabels(hub::SORT_KEYS));
  o.set("GROUP_KEYS", keysAndLabels(hub::GROUP_KEYS));
  val ziele = val::array();
  for (std::size_t i = 0; i < hub::BULK_ZIELE.size(); ++i) {
    val z = val::object();
    z.set("status", textVal(hub::BULK_ZIELE[i].status));
    z.set("label", textVal(hub::BULK_ZIELE[i].label));
    ziele.set(i, z);
  }
  o.set("BULK_ZIELE", ziele);
  o.set("VORLAGE_STANDARD_KATEGORIE", textVal(hub::VORLAGE_STANDARD_KATEGORIE));
  o.set("HUB_TABS_PAGE", textVal(hub::HUB_TABS_PAGE));
  o.set("DETAIL_TABS_PAGE", textVal(hub::DETAIL_TABS_PAGE));
  val texte = val::object();
  texte.set("DUPLIZIERT_TITEL", textVal(hub::texte::DUPLIZIERT_TITEL));
  texte.set("GESPEICHERT_TITEL", textVal(hub::texte::GESPEICHERT_TITEL));
  texte.set("KONTAKT_UEBERNOMMEN", textVal(hub::texte::KONTAKT_UEBERNOMMEN));
  texte.set("OHNE_ORDNER", textVal(hub::texte::OHNE_ORDNER));
  o.set("TEXTE", texte);
  return o;
}

// [{<keyName>: key, label, ids}] from groups or kanban columns.
template <typename Items, typename Key>
val withIds(const Items& items, const char* keyName, Key key) {
  // The key callback picks the value stored under keyName. This lets groups (under "key") and
  // kanban columns (under "status") share one output shape.
  val out = val::array();
  unsigned i = 0;
  for (const auto& item : items) {
    val o = val::object();
    o.set(keyName, key(item));
    o.set("label", item.label);
    o.set("ids", stringsToVal(item.ids));
    out.set(i++, o);
  }
  return out;
}

// The core list becomes {ids, groups, kanban, statusCounts, summary, showGeneral}. The status
// counts become an object keyed by status.
val listeVal(const hub::HubListe& l) {
  val o = val::object();
  o.set("ids", stringsToVal(l.ids));
  o.set("groups", withIds(l.groups, "key", [](const hub::HubGruppe& g) { return g.key; }));
  o.set("kanban", withIds(l.kanban, "status", [](const hub::KanbanSpalte& k) { return k.status; }));
  val counts = val::object();
  for (const auto& [status, n] : l.statusCounts) counts.set(status, n);
  o.set("statusCounts", counts);
  o.set("summary", l.summary);
  o.set("showGeneral", l.showGeneral);
  return o;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_projecthub) {
  emscripten::function("projecthubConstants", &constants);
  emscripten::function("hubTabs", optional_override([](std::string katalog, std::string role, bool superadmin,
                                                       std::string storedPolier, std::string storedModules,
                                                       val konfig) {
    std::vector<hub::TabWahl> wahl = listFrom(konfig, [](const val& w, unsigned) {
      // A tab is visible unless its "visible" is exactly false. A missing or null value keeps it
      // shown.
      return hub::TabWahl{strField(w, "key"), !w["visible"].isFalse()};
    });
    // The actor, the stored polier text and the stored modules text are packed into the core's
    // context in that order. The tabs the core keeps come back as key/label pairs.
    return keysAndLabels(hub::sichtbareTabs(katalog, {{role, superadmin}, storedPolier, storedModules}, wahl));
  }));
  // The input crosses as one JSON text: one conversion instead of a value per field.
  emscripten::function("hubListe", optional_override([](std::string eingabe) {
    // If the text does not parse, an empty JSON value is passed on instead, so hubEingabeAusJson
    // still runs and the failure does not stop the call here.
    return listeVal(hub::hubListe(hub::hubEingabeAusJson(json::parse(eingabe).value_or(json::Value{}))));
  }));
  emscripten::function("vergleicheDeutsch", optional_override([](std::string a, std::string b) {
    return hub::vergleicheDeutsch(a, b);
  }));
  emscripten::function("prioritaetsRang", optional_override([](val names) {
    return hub::prioritaetsRang(stringsFrom(names));
  }));
  // The allowed kanban targets depend on the current status and on whether the user is an admin.
  emscripten::function("kanbanZiele", optional_override([](std::string status, bool isAdmin) {
    return stringsToVal(hub::kanbanZiele(status, isAdmin));
  }));
  emscripten::function("bearbeitbareStatus", optional_override([](std::string current) {
    return stringsToVal(hub::bearbeitbareStatus(current));
  }));
  emscripten::function("duplikatName", optional_override([](std::string n) { return hub::duplikatName(n); }));
  emscripten::function("duplikatText", optional_override([](std::string n) { return hub::duplikatText(n); }));
  emscripten::function("vorlageBeschreibung", optional_override([](std::string n) { return hub::vorlageBeschreibung(n); }));
  emscripten::function("vorlageGespeichertText", optional_override([](std::string n) {
    return hub::vorlageGespeichertText(n);
  }));
  emscripten::function("initialen", optional_override([](std::string n) { return hub::initialen(n); }));
  emscripten::function("kontaktAdresse", optional_override([](std::string street, std::string postcode, std::string city) {
    return hub::kontaktAdresse(street, postcode, city);
  }));
  emscripten::function("bulkErgebnis", optional_override([](bool folder, int total, val failures) {
    // The failures arrive as a list of texts. The result is null when the core gives no message,
    // otherwise {title, text}.
    auto m = hub::bulkErgebnis(folder, total, stringsFrom(failures));
    if (!m) return val::null();
    val o = val::object();
    o.set("title", m->title);
    o.set("text", m->text);
    return o;
  }));
  emscripten::function("flaecheLesen", optional_override([](std::string text) {
    hub::Flaeche f = hub::flaecheLesen(text);
    val o = val::object();
    // The result object always has both "value" and "error". Each one is null when the core gives
    // none.
    o.set("value", f.value ? val(*f.value) : val::null());
    o.set("error", f.error ? val(*f.error) : val::null());
    return o;
  }));
  emscripten::function("sollStundenLesen", optional_override([](std::string text) {
    auto n = hub::sollStundenLesen(text);
    // Null when the core returns no number for the text.
    return n ? val(*n) : val::null();
  }));
}
