// Hours (core/hours): project proposals, form rules, change-log fields, trend warnings and
// the crew summary.
#include <emscripten/bind.h>

#include "brixel/hours/change_diff.hpp"
#include "brixel/hours/crew_summary.hpp"
#include "brixel/hours/form_rules.hpp"
#include "brixel/hours/project_match.hpp"
#include "brixel/hours/trend_warnings.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

// An absent text becomes JS null and a present one becomes a JS string. The wrappers below return
// this for their optional results.
val optionalText(const std::optional<std::string>& s) { return s ? val(*s) : val::null(); }

// Form rows may carry the pause as a number or as text. A number is turned into the decimal text
// of its int value, so the core always receives a string; 30 becomes "30".
std::vector<hours::FormEntry> formEntries(const val& list) {
  return listFrom(list, [](const val& e, unsigned) {
    val pause = e["pause"];
    return hours::FormEntry{strField(e, "from"), strField(e, "to"),
                            pause.isNumber() ? std::to_string(pause.as<int>()) : strField(e, "pause"),
                            strField(e, "site")};
  });
}

// Unlike formEntries, this reads the pause from "pauseMin" as a number truncated to int. The order
// of the values must match the members of EntryFields.
hours::EntryFields entryFields(const val& e) {
  return {strField(e, "from"), strField(e, "to"), static_cast<int>(numField(e, "pauseMin", 0)),
          strField(e, "site"), strField(e, "note"), strField(e, "taetigkeit"),
          strField(e, "categoryId"), strField(e, "userId")};
}

// Gathers the tuning numbers and the user-facing texts into one object, so the JS side can read
// them in a single call.
val constants() {
  val o = val::object();
  o.set("DEFAULT_MATCH_THRESHOLD", hours::DEFAULT_MATCH_THRESHOLD);
  o.set("TAGESSUMME_GRENZE", hours::TAGESSUMME_GRENZE);
  o.set("TREND_DEFAULT_HOURLY_RATE", hours::TREND_DEFAULT_HOURLY_RATE);
  val texte = val::object();
  texte.set("BIS_VOR_VON", std::string(hours::texte::BIS_VOR_VON));
  texte.set("PAUSE_ZU_LANG", std::string(hours::texte::PAUSE_ZU_LANG));
  texte.set("WOCHENENDE", std::string(hours::texte::WOCHENENDE));
  texte.set("LUECKE_FRAGE", std::string(hours::texte::LUECKE_FRAGE));
  texte.set("OHNE_PROJEKT", std::string(hours::texte::OHNE_PROJEKT));
  texte.set("BUDGET_WARNUNG", std::string(hours::texte::BUDGET_WARNUNG));
  texte.set("UEBERSTUNDEN_WARNUNG", std::string(hours::texte::UEBERSTUNDEN_WARNUNG));
  o.set("TEXTE", texte);
  return o;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_hours) {
  emscripten::function("hoursConstants", &constants);
  // The edit distance crosses as a double.
  emscripten::function("levenshtein", optional_override([](std::string a, std::string b) {
    return static_cast<double>(hours::levenshtein(a, b));
  }));
  // {projectId, projectName, score} or null.
  emscripten::function("findBestProjectMatch", optional_override([](std::string text, val projects, double threshold) {
    // Only "id" and "name" are read from each project. Any other properties of the JS objects are
    // ignored.
    auto candidates = listFrom(projects, [](const val& p, unsigned) {
      return hours::ProjectCandidate{strField(p, "id"), strField(p, "name")};
    });
    // The threshold is passed through exactly as given. DEFAULT_MATCH_THRESHOLD is exposed in
    // hoursConstants for callers that want the core's value.
    auto match = hours::findBestProjectMatch(text, candidates, threshold);
    if (!match) return val::null();
    val o = val::object();
    o.set("projectId", match->projectId);
    o.set("projectName", match->projectName);
    o.set("score", match->score);
    return o;
  }));
  emscripten::function("naechsteZeiten", optional_override([](std::string topEnd, std::string start, std::string end,
                                                              int pause) {
    // The proposed next entry comes back as {from, to, pauseMin}.
    auto next = hours::naechsteZeiten(topEnd, start, end, pause);
    val o = val::object();
    o.set("from", next.from);
    o.set("to", next.to);
    o.set("pauseMin", next.pauseMin);
    return o;
  }));
  // Here the pause arrives as text, while eintragFehler below takes it as an int.
  emscripten::function("eintragHinweise", optional_override([](std::string from, std::string to, std::string pause) {
    return stringsToVal(hours::eintragHinweise(from, to, pause));
  }));
  emscripten::function("eintragFehler", optional_override([](std::string from, std::string to, int pause) {
    return optionalText(hours::eintragFehler(from, to, pause));
  }));
  emscripten::function("lueckenText", optional_override([](val entries) {
    return optionalText(hours::lueckenText(formEntries(entries)));
  }));
  // Both the form entries and the live entries go through formEntries, so both sides see the pause
  // in the same text form.
  emscripten::function("duplikatText", optional_override([](val entries, val live) {
    return optionalText(hours::duplikatText(formEntries(entries), formEntries(live)));
  }));
  emscripten::function("tagessummeWarnung", optional_override([](int minutes) {
    return optionalText(hours::tagessummeWarnung(minutes));
  }));
  // {oldValues, newValues} as JSON texts, or null when nothing changed.
  emscripten::function("aenderungsFelder", optional_override([](val before, val after) {
    // Both sides are read by entryFields, so a field missing from both objects is read the same
    // way and does not show up as a change.
    auto changes = hours::aenderungsFelder(entryFields(before), entryFields(after));
    if (changes.empty()) return val::null();
    val o = val::object();
    // The same change list gives both JSON texts. false selects the old values and true selects
    // the new ones.
    o.set("oldValues", hours::aenderungsJson(changes, false));
    o.set("newValues", hours::aenderungsJson(changes, true));
    return o;
  }));
  emscripten::function("trendStufe", optional_override([](double value, double warning, double alert) {
    return optionalText(hours::trendStufe(value, warning, alert));
  }));
  emscripten::function("budgetProzent", optional_override([](double cost, double budget) {
    return hours::budgetProzent(cost, budget);
  }));
  emscripten::function("ueberstunden", optional_override([](int actual, int target) {
    return hours::ueberstunden(actual, target);
  }));
  emscripten::function("budgetText", optional_override([](std::string project, int percent) {
    return hours::budgetText(project, percent);
  }));
  emscripten::function("ueberstundenText", optional_override([](std::string name, double h) {
    return hours::ueberstundenText(name, h);
  }));
  emscripten::function("calculateSummary", optional_override([](std::string from, std::string to, std::string pause,
                                                                val users, val overrides) {
    std::map<std::string, hours::CrewOverride> own;
    // The overrides object is keyed by user. Object.entries turns it into [key, value] pairs, and
    // the identity callback keeps each pair as a val.
    if (!overrides.isUndefined() && !overrides.isNull())
      for (const val& e : listFrom(val::global("Object").call<val>("entries", overrides),
                                   [](const val& x, unsigned) { return x; })) {
        val o = e[1];
        val pauseVal = o["pauseMin"];
        // Each override keeps from and to as text. Its pauseMin is taken as a number or as text,
        // the same rule formEntries applies, so the core always receives a string.
        own[e[0].as<std::string>()] = {strField(o, "from"), strField(o, "to"),
                                       pauseVal.isNumber() ? std::to_string(pauseVal.as<int>()) : strField(o, "pauseMin")};
      }
    auto s = hours::calculateSummary(from, to, pause, stringsFrom(users), own);
    val o = val::object();
    o.set("perPersonMin", s.perPersonMin);
    o.set("totalMin", s.totalMin);
    o.set("perPersonLabel", s.perPersonLabel);
    o.set("totalLabel", s.totalLabel);
    // The row text gets the crew size from the users list, which is converted a second time here.
    o.set("zeile", hours::kolonnenZeile(s, static_cast<int>(stringsFrom(users).size())));
    return o;
  }));
}
