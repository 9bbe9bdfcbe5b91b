// Password policy, the weak password's grace period, second-factor names and code cleaning
// (core/accounts).
#include <emscripten/bind.h>

#include "brixel/accounts/password_deadline.hpp"
#include "brixel/accounts/password_policy.hpp"
#include "brixel/accounts/second_factor.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;
using calendar::LocalDateTime;

namespace {

// Reads back the object shape that passwortFrist below produces. Flags count only when strictly
// true. tageUebrig is truncated to int, defaulting to 0.
accounts::PasswortFrist fristFrom(const val& o) {
  accounts::PasswortFrist f;
  f.schwach = o["schwach"].isTrue();
  f.tageUebrig = static_cast<int>(numField(o, "tageUebrig", 0));
  f.abgelaufen = o["abgelaufen"].isTrue();
  f.termin = strField(o, "termin");
  return f;
}

// Rules are written to the array in the core's order, each as {id, text, erfuellt}.
val pruefungToVal(const accounts::PasswortPruefung& result) {
  val rules = val::array();
  for (std::size_t i = 0; i < result.anforderungen.size(); ++i) {
    const auto& rule = result.anforderungen[i];
    val r = val::object();
    r.set("id", rule.id);
    r.set("text", rule.text);
    r.set("erfuellt", rule.erfuellt);
    rules.set(i, r);
  }
  val o = val::object();
  o.set("anforderungen", rules);
  o.set("erfuellt", result.erfuellt);
  // fehlertext is null whenever every requirement is met.
  o.set("fehlertext", result.erfuellt ? val::null() : val(result.fehlertext));
  return o;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_accounts) {
  emscripten::function("accountsConstants", optional_override([]() {
    val o = val::object();
    o.set("PASSWORT_MINDESTLAENGE", accounts::PASSWORT_MINDESTLAENGE);
    o.set("PASSWORT_FRIST_TAGE", accounts::PASSWORT_FRIST_TAGE);
    o.set("PASSWORT_HINWEIS", std::string(accounts::PASSWORT_HINWEIS));
    o.set("PASSWORT_PLATZHALTER", std::string(accounts::PASSWORT_PLATZHALTER));
    return o;
  }));
  emscripten::function("pruefePasswort", optional_override([](std::string passwort) {
    return pruefungToVal(accounts::pruefePasswort(passwort));
  }));
  emscripten::function("passwortRegelStand", optional_override([](std::string passwort) {
    // Runs the full check again and returns only the rule summary.
    return accounts::passwortRegelStand(accounts::pruefePasswort(passwort));
  }));

  emscripten::function("passwortFrist", optional_override([](val schwachSeit, LocalDateTime jetzt) {
    // A missing or unparseable date reaches the core as an empty optional.
    auto f = accounts::passwortFrist(optionalDateFrom(schwachSeit), jetzt);
    val o = val::object();
    o.set("schwach", f.schwach);
    o.set("tageUebrig", f.tageUebrig);
    o.set("abgelaufen", f.abgelaufen);
    o.set("termin", f.termin);
    return o;
  }));
  emscripten::function("passwortFristText", optional_override([](val frist) {
    return accounts::passwortFristText(fristFrom(frist));
  }));
  emscripten::function("passwortFristDringend", optional_override([](val frist) {
    return accounts::passwortFristDringend(fristFrom(frist));
  }));

  emscripten::function("mfaWegName", optional_override([](std::string name, val vorhandene) {
    return accounts::mfaWegName(name, stringsFrom(vorhandene));
  }));
  // Bound directly, since its signature already crosses without a wrapper.
  emscripten::function("zweiFaktorText", &accounts::zweiFaktorText);
  emscripten::function("nurZiffern", optional_override([](std::string text, int hoechstens) {
    // A negative limit is clamped to 0 before the size_t conversion. Otherwise -1 would wrap to
    // the largest size.
    return accounts::nurZiffern(text, static_cast<std::size_t>(hoechstens < 0 ? 0 : hoechstens));
  }));
  emscripten::function("bereinigeWiederherstellungscode", optional_override([](std::string code) {
    // The code string passes to the core unchanged and the cleaned result is returned.
    return accounts::bereinigeWiederherstellungscode(code);
  }));
}
