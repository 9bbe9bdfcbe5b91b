// Printable documents (core/documents). The monthly report takes the figures object that
// `monatsbericht` of the hour-account bindings returns.
#include <emscripten/bind.h>

#include "brixel/documents/monatsbericht.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;
namespace doc = brixel::documents;

namespace {

int intField(const val& obj, const char* key) { return static_cast<int>(numField(obj, key, 0)); }

// The values must follow MonatsberichtKopf's member order: year, month, person, organisation,
// closing time, closer. Four of them are strings, so swapping two keys here would compile but fill
// the wrong fields.
doc::MonatsberichtKopf kopfFrom(const val& v) {
  return {intField(v, "year"),           intField(v, "month"),          strField(v, "person"),
          strField(v, "organisation"),   strField(v, "abgeschlossenAm"), strField(v, "abgeschlossenVon")};
}

timeaccount::Monatsbericht zahlenFrom(const val& v) {
  timeaccount::Monatsbericht z;
  z.istMin = intField(v, "istMin");
  z.sollMin = intField(v, "sollMin");
  z.saldoMin = intField(v, "saldoMin");
  z.saldoText = strField(v, "saldoText");
  z.pausenMin = intField(v, "pausenMin");
  z.tageErfasst = intField(v, "tageErfasst");
  const val voll = v["vollstaendig"];
  // A missing or null "vollstaendig" object counts as 100 percent. Only a present object is read
  // for its "prozent".
  z.vollstaendig.prozent = voll.isUndefined() || voll.isNull() ? 100 : intField(voll, "prozent");
  // Each site row becomes a site name and its minutes. The index that listFrom passes to the
  // callback is not used.
  z.baustellen = listFrom(v["baustellen"], [](const val& b, unsigned) {
    return timeaccount::BaustellenStunden{strField(b, "site"), intField(b, "minutes")};
  });
  z.abwesenheiten = listFrom(v["abwesenheiten"], [](const val& a, unsigned) {
    return timeaccount::AbwesenheitsTage{strField(a, "type"), intField(a, "days")};
  });
  return z;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_documents) {
  emscripten::function("escapeHtml", optional_override([](std::string t) { return doc::escapeHtml(t); }));
  emscripten::function("zeitpunktText", optional_override([](std::string t) { return doc::zeitpunktText(t); }));
  emscripten::function("abschlussZeile", optional_override([](val kopf) { return doc::abschlussZeile(kopfFrom(kopf)); }));
  // The change blocks, the header and the figures are all converted here, before the single call
  // that builds the HTML text.
  emscripten::function("monatsberichtHtml", optional_override([](val kopf, val zahlen, val aenderungen) {
    auto blocks = listFrom(aenderungen, [](const val& b, unsigned) {
      return doc::AenderungsBlock{strField(b, "zeitpunkt"), strField(b, "bearbeiter"), stringsFrom(b["zeilen"])};
    });
    return doc::monatsberichtHtml(kopfFrom(kopf), zahlenFrom(zahlen), blocks);
  }));
}
