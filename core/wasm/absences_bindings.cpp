// Absence records, the three vacation counters and the request texts (core/absences).
// Records and settings cross as plain objects with their column names.
#include <emscripten/bind.h>

#include "brixel/absences/absence.hpp"
#include "brixel/absences/counters.hpp"
#include "brixel/absences/messages.hpp"
#include "absence_convert.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;
using calendar::LocalDateTime;

namespace {

// von is set only from a JS string. am goes through optionalDateFrom. A null or undefined note
// keeps the defaults.
absences::Vermerk vermerkFrom(const val& o) {
  absences::Vermerk v;
  if (o.isNull() || o.isUndefined()) return v;
  if (o["von"].isString()) v.von = o["von"].as<std::string>();
  v.am = optionalDateFrom(o["am"]);
  return v;
}

// Sets each key/value pair as a property on one fresh object. A repeated key keeps its last value.
template <typename Figures>
val figuresToVal(const Figures& figures) {
  val o = val::object();
  for (const auto& [key, value] : figures) o.set(key, value);
  return o;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_absences) {
  // Builds a new object on every call, holding the absence types, the constant values and a TEXTE
  // sub-object.
  emscripten::function("absencesConstants", optional_override([]() {
    val o = val::object();
    o.set("ABSENCE_TYPES", arrayOf(absences::ABSENCE_TYPES));
    o.set("ABWESEND", std::string(absences::ABWESEND));
    o.set("DEFAULT_VACATION_DAYS", absences::DEFAULT_VACATION_DAYS);
    o.set("DEFAULT_DAILY_HOURS", absences::DEFAULT_DAILY_HOURS);
    namespace t = absences::texte;
    // Maps each export name to its core text. The views are copied into std::string when set, at
    // 456, so JS receives owned strings.
    const std::pair<const char*, std::string_view> texte[] = {
        {"FEHLER", t::FEHLER},
        {"ANTRAG_GESENDET", t::ANTRAG_GESENDET},
        {"GESPEICHERT", t::GESPEICHERT},
        {"NICHT_GESPEICHERT", t::NICHT_GESPEICHERT},
        {"NEUER_ANTRAG", t::NEUER_ANTRAG},
        {"ANTRAG_GENEHMIGT", t::ANTRAG_GENEHMIGT},
        {"ANTRAG_ABGELEHNT", t::ANTRAG_ABGELEHNT},
        {"DEIN_CHEF", t::DEIN_CHEF},
        {"MITARBEITER_FEHLT", t::MITARBEITER_FEHLT},
        {"MITARBEITER_WAEHLEN", t::MITARBEITER_WAEHLEN},
        {"NICHT_UEBERNOMMEN", t::NICHT_UEBERNOMMEN},
        {"AENDERUNG_NICHT_UEBERNOMMEN", t::AENDERUNG_NICHT_UEBERNOMMEN},
        {"GENEHMIGUNG_NICHT_UEBERNOMMEN", t::GENEHMIGUNG_NICHT_UEBERNOMMEN},
        {"NICHT_GELOESCHT", t::NICHT_GELOESCHT},
        {"MONAT_ABGESCHLOSSEN", t::MONAT_ABGESCHLOSSEN},
        {"MONAT_GESPERRT_GO_NEU", t::MONAT_GESPERRT_GO_NEU},
        {"MONAT_GESPERRT_GO_AENDERN", t::MONAT_GESPERRT_GO_AENDERN},
        {"MONAT_GESPERRT_OPS_AENDERN", t::MONAT_GESPERRT_OPS_AENDERN},
        {"MONAT_GESPERRT_ENTSCHEIDEN", t::MONAT_GESPERRT_ENTSCHEIDEN},
        {"VERLAUF", t::VERLAUF},
    };
    val texts = val::object();
    for (const auto& [key, value] : texte) texts.set(key, std::string(value));
    o.set("TEXTE", texts);
    return o;
  }));

  // Record rules
  emscripten::function("typeOrSonstiges", optional_override([](std::string type) {
    // The core result is copied into a std::string before it crosses to JS.
    return std::string(absences::typeOrSonstiges(type));
  }));
  emscripten::function("approvalStatusForRole", optional_override([](std::string role) {
    return std::string(absences::approvalStatusForRole(role));
  }));
  emscripten::function("isApproved", optional_override([](val a) { return absences::isApproved(absenceFrom(a)); }));
  emscripten::function("hoursFromInput", optional_override([](std::string text) {
    auto h = absences::hoursFromInput(text);
    // A parsed value becomes a JS number. Unparseable input gives null.
    return h ? val(*h) : val::null();
  }));
  emscripten::function("absenceDaysInPeriod", optional_override([](val a, val start, val end, std::string state,
                                                                    val workDays) {
    // Both bounds must convert. If either fails, the binding returns 0 days without calling the
    // core.
    auto s = dateOrTextFrom(start), e = dateOrTextFrom(end);
    if (!s || !e) return 0.0;
    // The core count is cast to double so it crosses as a JS number.
    return static_cast<double>(absences::absenceDaysInPeriod(absenceFrom(a), *s, *e, state, intsFrom(workDays)));
  }));
  emscripten::function("absenceSizeText", optional_override([](val a, std::string state, val workDays) {
    return absences::absenceSizeText(absenceFrom(a), state, intsFrom(workDays));
  }));

  // Counters
  emscripten::function("abwesenheitsKonto", optional_override([](val list, int year, val org, val stichtag,
                                                                  LocalDateTime today) {
    // The cutoff goes to the core as whatever dateOrTextFrom yields, without the unset check used
    // in absenceDaysInPeriod.
    auto k = absences::abwesenheitsKonto(absencesFrom(list), year, betriebFrom(org), dateOrTextFrom(stichtag), today);
    val o = figuresToVal(std::initializer_list<std::pair<const char*, double>>{
        {"anspruch", k.anspruch}, {"genommen", k.genommen}, {"geplant", k.geplant}, {"frei", k.frei},
        {"krank", k.krank}, {"ueberstunden", k.ueberstunden}, {"sonstige", k.sonstige}});
    // aufgebaut is null whenever the core gives no value.
    o.set("aufgebaut", k.aufgebaut ? val(*k.aufgebaut) : val::null());
    // The three texts are all derived from the same counter struct k.
    o.set("text", absences::kontoText(k));
    o.set("aufgebautText", absences::aufgebautText(k));
    o.set("warnung", absences::verplantWarnung(k));
    return o;
  }));
  emscripten::function("abwesenheitsUebersicht", optional_override([](val list, int year, val org, val person,
                                                                       val stichtag, double urlaubKorrektur,
                                                                       double krankKorrektur) {
    // Both corrections pass through unchanged as plain numbers.
    auto u = absences::abwesenheitsUebersicht(absencesFrom(list), year, betriebFrom(org), personFrom(person),
                                              dateOrTextFrom(stichtag), urlaubKorrektur, krankKorrektur);
    return figuresToVal(std::initializer_list<std::pair<const char*, double>>{
        {"anspruch", u.anspruch}, {"genommen", u.genommen}, {"geplant", u.geplant}, {"verplant", u.verplant},
        {"rest", u.rest}, {"krank", u.krank}, {"skug", u.skug}, {"berufsschule", u.berufsschule},
        {"ueba", u.ueba}, {"sonstiges", u.sonstiges}});
  }));
  emscripten::function("resturlaub", optional_override([](val list, val org, val person, val kontoStart,
                                                           double urlaubKorrektur, LocalDateTime today) {
    // The account start is converted like the cutoff above, and passed on together with the
    // vacation correction and today.
    auto r = absences::resturlaub(absencesFrom(list), betriebFrom(org), personFrom(person), dateOrTextFrom(kontoStart),
                                  urlaubKorrektur, today);
    return figuresToVal(std::initializer_list<std::pair<const char*, double>>{
        {"urlaubGenommen", r.urlaubGenommen}, {"urlaubGeplant", r.urlaubGeplant}, {"krankTage", r.krankTage},
        {"resturlaub", r.resturlaub}});
  }));

  // Texts
  emscripten::function("zeitraumText", optional_override([](std::string from, std::string to) {
    return absences::zeitraumText(from, to);
  }));
  emscripten::function("antragPushText", optional_override([](std::string name, std::string type, std::string from,
                                                               std::string to) {
    return absences::antragPushText(name, type, from, to);
  }));
  emscripten::function("antragGesendetText", optional_override([](std::string type, std::string from, std::string to,
                                                                   val hours) {
    // hours goes through optionalNumber, so a non-number becomes nullopt.
    return absences::antragGesendetText(type, from, to, optionalNumber(hours));
  }));
  emscripten::function("eingetragenText", optional_override([](std::string type, std::string from, std::string to,
                                                                val hours) {
    // Same conversion of hours as in antragGesendetText.
    return absences::eingetragenText(type, from, to, optionalNumber(hours));
  }));
  emscripten::function("entscheidungTitel", optional_override([](bool genehmigt) {
    return std::string(absences::entscheidungTitel(genehmigt));
  }));
  emscripten::function("entscheidungPushText", optional_override([](std::string name, bool genehmigt, std::string type,
                                                                     std::string from, std::string to) {
    return absences::entscheidungPushText(name, genehmigt, type, from, to);
  }));
  emscripten::function("approvalLabel", optional_override([](std::string status) {
    return std::string(absences::approvalLabel(status));
  }));
  emscripten::function("verlaufZeilen", optional_override([](std::string status, val erstellt, val entschieden,
                                                              std::string note) {
    // The created and decided notes are each converted with vermerkFrom. The resulting lines come
    // back as a JS array.
    return stringsToVal(absences::verlaufZeilen(status, vermerkFrom(erstellt), vermerkFrom(entschieden), note));
  }));
}
