// Project lists, statuses, phases, templates and the wood list (core/projects).
#include <emscripten/bind.h>

#include "brixel/json/json.hpp"
#include "brixel/projects/item_ids.hpp"
#include "brixel/projects/labels.hpp"
#include "brixel/projects/list_diff.hpp"
#include "brixel/projects/status_rule.hpp"
#include "brixel/projects/templates.hpp"
#include "brixel/projects/wood.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

val textVal(std::string_view s) { return val(std::string(s)); }

// Maps an absent text to null and a present one to a JS string, for the error checks below.
val optionalText(const std::optional<std::string>& s) { return s ? val(*s) : val::null(); }

// A plain JS value as the core's JSON value; undefined members drop out as JSON.stringify drops them.
json::Value jsonFrom(const val& v) {
  // Undefined gives an empty JSON value right away. Stringify would not return a text for it
  // either, which the isString check below would also catch.
  if (v.isUndefined()) return {};
  // One JSON.stringify call plus the core parser converts nested arrays and objects in a single
  // step, with no walk over the members.
  val text = val::global("JSON").call<val>("stringify", v);
  // If stringify gives no text, or the parser rejects the text, the result falls back to an empty
  // JSON value.
  return text.isString() ? json::parse(text.as<std::string>()).value_or(json::Value{}) : json::Value{};
}

// Null or undefined rights give no flags. Otherwise each own property becomes a pair that is true
// only when the value is exactly true, so 1 or "true" count as false.
permissions::Flags flagsFrom(const val& rights) {
  permissions::Flags out;
  if (!rights.isNull() && !rights.isUndefined())
    for (const val& e : listFrom(val::global("Object").call<val>("entries", rights), [](const val& x, unsigned) { return x; }))
      out.emplace_back(e[0].as<std::string>(), e[1].isTrue());
  return out;
}

// A JS array with one object per item, built by fill(object, item).
template <typename Items, typename Fill>
val objectsOf(const Items& items, Fill fill) {
  val out = val::array();
  unsigned i = 0;
  for (const auto& item : items) {
    val o = val::object();
    fill(o, item);
    out.set(i++, o);
  }
  return out;
}

permissions::Actor actor(std::string role, bool superadmin) { return {std::move(role), superadmin}; }

// Only real numbers count. Null, undefined and numeric text all become absent.
std::optional<double> optionalNumber(const val& v) {
  if (v.isNumber()) return v.as<double>();
  return std::nullopt;
}

// One status table gives three views: the keys in order, the labels by key, and the colours {bg,
// text} by key.
val constants() {
  using namespace projects;
  val o = val::object();
  val labels = val::object(), colors = val::object();
  val statuses = val::array();
  for (std::size_t i = 0; i < STATUSES.size(); ++i) {
    const auto& s = STATUSES[i];
    std::string key(s.key);
    statuses.set(i, key);
    labels.set(key, textVal(s.label));
    val c = val::object();
    c.set("bg", textVal(s.colors.bg));
    c.set("text", textVal(s.colors.text));
    colors.set(key, c);
  }
  o.set("STATUSES", statuses);
  o.set("STATUS_LABELS", labels);
  o.set("STATUS_COLORS", colors);
  o.set("PHASES", objectsOf(PHASES, [](val& p, const PhaseDef& d) {
    p.set("key", textVal(d.key));
    p.set("label", textVal(d.label));
    p.set("color", textVal(d.color));
  }));
  val categories = val::array(), categoryColors = val::object();
  // The template categories split into a list of names in order and a colour for each name.
  for (std::size_t i = 0; i < TEMPLATE_CATEGORIES.size(); ++i) {
    categories.set(i, textVal(TEMPLATE_CATEGORIES[i].name));
    categoryColors.set(std::string(TEMPLATE_CATEGORIES[i].name), textVal(TEMPLATE_CATEGORIES[i].color));
  }
  o.set("TEMPLATE_CATEGORIES", categories);
  o.set("CATEGORY_COLORS", categoryColors);
  o.set("CATEGORY_COLOR_PALETTE", arrayOf(CATEGORY_COLOR_PALETTE));
  o.set("MATERIAL_UNITS", arrayOf(MATERIAL_UNITS));
  o.set("TAG_COLORS", arrayOf(TAG_COLORS));
  o.set("TEMPLATE_PARTS", arrayOf(TEMPLATE_PARTS));
  o.set("BAUMARTEN", arrayOf(BAUMARTEN));
  o.set("SORTEN", arrayOf(SORTEN));
  o.set("GUETEKLASSEN", arrayOf(GUETEKLASSEN));
  // The error texts for status changes, project creation and a missing name are gathered under
  // TEXTE.
  val texte = val::object();
  texte.set("STATUS_NICHT_ERLAUBT", textVal(texte::STATUS_NICHT_ERLAUBT));
  texte.set("ALLGEMEIN_STATUS", textVal(texte::ALLGEMEIN_STATUS));
  texte.set("ANLAGE_NICHT_ERLAUBT", textVal(texte::ANLAGE_NICHT_ERLAUBT));
  texte.set("NAME_FEHLT", textVal(texte::NAME_FEHLT));
  o.set("TEXTE", texte);
  return o;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_projects) {
  emscripten::function("projectsConstants", &constants);
  emscripten::function("isUuid", optional_override([](std::string text) { return projects::isUuid(text); }));
  emscripten::function("generateItemId", optional_override([](double nowMs, std::string random6) {
    // The timestamp arrives as a double and is truncated to whole milliseconds, so 1700.9 becomes
    // 1700. random6 is passed on as text.
    return projects::generateItemId(static_cast<long long>(nowMs), random6);
  }));
  // {upsert: the caller's own item objects, remove: ids}; null for an unknown kind.
  emscripten::function("berechneDiff", optional_override([](std::string kind, val previous, val next) {
    std::optional<projects::ListKind> k = projects::listKindOf(kind);
    // An unknown kind stops here, before either list is converted.
    if (!k) return val::null();
    // The core compares JSON copies of both lists. plan.upsert holds positions in next.
    projects::DiffPlan plan = projects::diffPlan(*k, jsonFrom(previous), jsonFrom(next));
    val upsert = val::array();
    // Each entry is taken from the caller's next array by its position, not from the JSON copy.
    for (std::size_t i = 0; i < plan.upsert.size(); ++i) upsert.set(i, next[plan.upsert[i]]);
    val out = val::object();
    out.set("upsert", upsert);
    out.set("remove", stringsToVal(plan.remove));
    return out;
  }));
  emscripten::function("statusLabel", optional_override([](std::string s) { return projects::statusLabel(s); }));
  emscripten::function("statusListLabel", optional_override([](std::string s) { return projects::statusListLabel(s); }));
  emscripten::function("statusColors", optional_override([](std::string s) {
    projects::StatusColors c = projects::statusColors(s);
    val o = val::object();
    o.set("bg", textVal(c.bg));
    o.set("text", textVal(c.text));
    return o;
  }));
  emscripten::function("statusRank", optional_override([](std::string s) { return projects::statusRank(s); }));
  emscripten::function("phaseLabel", optional_override([](std::string p) { return projects::phaseLabel(p); }));
  // The colour returned by the core is copied into a std::string so it crosses as a JS string.
  emscripten::function("phaseColor", optional_override([](std::string p) { return std::string(projects::phaseColor(p)); }));
  emscripten::function("formatBytes", optional_override([](double bytes) { return projects::formatBytes(bytes); }));
  emscripten::function("getCategoryColor", optional_override([](std::string name) {
    // Same copy as for the phase colour.
    return std::string(projects::getCategoryColor(name));
  }));
  emscripten::function("getDefaultCategories", optional_override([]() {
    return objectsOf(projects::getDefaultCategories(), [](val& o, const projects::CategoryRow& r) {
      o.set("name", r.name);
      o.set("color", r.color);
      o.set("position", r.position);
    });
  }));
  emscripten::function("vorlageAnwendenTitel", optional_override([](std::string name) {
    return projects::vorlageAnwendenTitel(name);
  }));
  emscripten::function("vorlageAnwendenText", optional_override([](double todos, double material, double notes, double milestones) {
    // Each count arrives as a JS number and is truncated to long long.
    return projects::vorlageAnwendenText(static_cast<long long>(todos), static_cast<long long>(material),
                                         static_cast<long long>(notes), static_cast<long long>(milestones));
  }));
  emscripten::function("vorlageTeilweiseFehler", optional_override([](val failed) {
    return optionalText(projects::vorlageTeilweiseFehler(stringsFrom(failed)));
  }));
  emscripten::function("holzMassText", optional_override([](val staerkeCm, val laengeM) {
    // A thickness or length that is not a number becomes an absent optional, not 0.
    return projects::holzMassText(optionalNumber(staerkeCm), optionalNumber(laengeM));
  }));
  emscripten::function("holzMengeText", optional_override([](double stueckzahl, double festmeter) {
    return projects::holzMengeText(stueckzahl, festmeter);
  }));
  // items: [{baumart, stueckzahl, festmeter}] with numbers already defaulted.
  emscripten::function("holzSummen", optional_override([](val items) {
    auto posten = listFrom(items, [](const val& item, unsigned) {
      // numField is given 1 for stueckzahl and 0 for festmeter as its third arguments.
      return projects::HolzPosten{strField(item, "baumart"), numField(item, "stueckzahl", 1), numField(item, "festmeter", 0)};
    });
    // The sums come back as {baumart, festmeter, stueckzahl} objects, in the order the core gives
    // them.
    return objectsOf(projects::holzSummen(posten), [](val& o, const projects::HolzSumme& s) {
      o.set("baumart", s.baumart);
      o.set("festmeter", s.festmeter);
      o.set("stueckzahl", s.stueckzahl);
    });
  }));
  emscripten::function("unbekannterStatusText", optional_override([](std::string s) {
    return projects::unbekannterStatusText(s);
  }));
  emscripten::function("statusWechselFehler", optional_override([](std::string role, bool superadmin, val rights,
                                                                      std::string from, std::string to, bool isSystemDefault) {
    // The rights arrive as a plain JS object of flags and go through flagsFrom. The actor is built
    // from role and superadmin.
    return optionalText(projects::statusWechselFehler(actor(role, superadmin), flagsFrom(rights), from, to, isSystemDefault));
  }));
  emscripten::function("anlageFehler", optional_override([](std::string role, bool superadmin, val rights, std::string status) {
    // Same actor and rights conversion as for a status change. Null means creating a project in
    // that status is allowed.
    return optionalText(projects::anlageFehler(actor(role, superadmin), flagsFrom(rights), status));
  }));
  emscripten::function("projektNameFehler", optional_override([](std::string name) {
    return optionalText(projects::projektNameFehler(name));
  }));
}
