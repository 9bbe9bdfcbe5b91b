// Hour accounts, completeness, corrections, the monthly report and the reset (core/timeaccount).
// Records cross as plain objects with their column names; dates as "YYYY-MM-DD" texts.
#include <emscripten/bind.h>

#include "absence_convert.hpp"
#include "brixel/timeaccount/timeaccount.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;
namespace ta = brixel::timeaccount;

namespace {

// Any non-string value, such as null, undefined or a number, becomes an empty string. A missing
// org or person id therefore reaches timeaccount as "".
std::string textOf(const val& v) { return v.isString() ? v.as<std::string>() : std::string(); }

// Only a JS string yields a value. Null, undefined and numbers all become nullopt, so "absent"
// stays distinct from an empty text.
std::optional<std::string> optionalText(const val& v) {
  return v.isString() ? std::optional(v.as<std::string>()) : std::nullopt;
}

// Returns the date text, or JS null when timeaccount returned no date.
val dateOrNull(const std::optional<std::string>& t) { return t ? val(*t) : val::null(); }

// Reads each entry's snake_case column names. pause_min defaults to 0 and, unlike the stamp
// bindings, is passed on as read without wholeMinutes.
std::vector<ta::Eintrag> entriesFrom(const val& list) {
  return listFrom(list, [](const val& e, unsigned) {
    return ta::Eintrag{strField(e, "date"), strField(e, "from_time"), strField(e, "to_time"),
                       numField(e, "pause_min", 0), strField(e, "site")};
  });
}

// Any name other than "teamGo" or "teamOps" falls back to Regel::eigene. This includes empty or
// misspelled names, so an unknown rule never fails.
ta::Regel regelFrom(const std::string& name) {
  if (name == "teamGo") return ta::Regel::teamGo;
  if (name == "teamOps") return ta::Regel::teamOps;
  return ta::Regel::eigene;
}

// Besides the struct fields, this adds fehltText computed from the same Vollstaendigkeit. JS
// therefore gets the missing-days text without a separate call. It is reused by vollstaendigkeit
// and by monatsbericht's "vollstaendig" key.
val vollstaendigkeitVal(const ta::Vollstaendigkeit& v) {
  val out = val::object();
  out.set("erfasst", v.erfasst);
  out.set("soll", v.soll);
  out.set("prozent", v.prozent);
  val tage = val::array();
  // Each day becomes {date, art, name} at the same index as in v.tage.
  for (std::size_t i = 0; i < v.tage.size(); ++i) {
    val t = val::object();
    t.set("date", v.tage[i].date);
    t.set("art", v.tage[i].art);
    t.set("name", v.tage[i].name);
    tage.set(i, t);
  }
  out.set("tage", tage);
  out.set("fehlend", stringsToVal(v.fehlend));
  out.set("fehltText", ta::fehltText(v));
  return out;
}

// [[key, count], …]
ta::ResetAnzahlen anzahlenFrom(const val& pairs) {
  // p[0] goes through textOf, so a non-string key becomes "". The count is read as a double and
  // cast to long long, which drops any fraction: 3.9 becomes 3.
  return listFrom(pairs, [](const val& p, unsigned) {
    return std::pair<std::string, long long>{textOf(p[0]), static_cast<long long>(p[1].as<double>())};
  });
}

ta::AenderungsSeite seiteFrom(const val& o) {
  // A null or undefined side becomes a default-constructed AenderungsSeite. Otherwise each field
  // is set only when it is a JS string, so a numeric pause ends up empty.
  if (o.isNull() || o.isUndefined()) return {};
  return {optionalText(o["from"]), optionalText(o["to"]),   optionalText(o["pause"]),
          optionalText(o["site"]), optionalText(o["note"]), optionalText(o["taetigkeit"])};
}

}  // namespace

// Dates cross as "YYYY-MM-DD" texts. Org and person objects go through betriebFrom and personFrom,
// and absence lists go through absencesFrom.
EMSCRIPTEN_BINDINGS(brixel_timeaccount) {
  // All three arguments go through textOf, so null ids arrive as "". The result is a date text or
  // null.
  emscripten::function("kontoStartFuer", optional_override([](val org, val person, val first) {
    return dateOrNull(ta::kontoStartFuer(textOf(org), textOf(person), textOf(first)));
  }));
  emscripten::function("stichtagFuer", optional_override([](val org, val person) {
    return dateOrNull(ta::stichtagFuer(textOf(org), textOf(person)));
  }));
  // A non-string argument formats the empty text.
  emscripten::function("formatKontoDatum", optional_override([](val t) { return ta::formatKontoDatum(textOf(t)); }));
  emscripten::function("formatKontoDatumKurz",
                       optional_override([](val t) { return ta::formatKontoDatumKurz(textOf(t)); }));
  // The org and person objects are converted by betriebFrom and personFrom before the daily target
  // is computed.
  emscripten::function("tagesSollMinuten", optional_override([](val org, val person) {
    return ta::tagesSollMinuten(betriebFrom(org), personFrom(person));
  }));
  emscripten::function("tagesStundenText", optional_override([](val org, val person) {
    return ta::tagesStundenText(betriebFrom(org), personFrom(person));
  }));
  // The days are copied by index into a new JS array.
  emscripten::function("arbeitstageFuer", optional_override([](val org, val person) {
    val out = val::array();
    auto days = ta::arbeitstageFuer(betriebFrom(org), personFrom(person));
    for (std::size_t i = 0; i < days.size(); ++i) out.set(i, days[i]);
    return out;
  }));
  // start is optional: a non-string value passes nullopt. workDays is converted with intsFrom, and
  // the absence list with absencesFrom.
  emscripten::function("berechneSollMinuten",
                       optional_override([](std::string from, std::string to, val start, val list, val workDays,
                                            std::string state, int daily, std::string today) {
                         return ta::berechneSollMinuten(from, to, optionalText(start), absencesFrom(list),
                                                        intsFrom(workDays), state, daily, today);
                       }));
  emscripten::function("kontoText", optional_override([](int m) { return ta::kontoText(m); }));
  emscripten::function("differenzText", optional_override([](int m) { return ta::differenzText(m); }));
  emscripten::function("fmtDelta", optional_override([](double d, std::string type) { return ta::fmtDelta(d, type); }));
  // The label is copied into std::string so it crosses as a JS string.
  emscripten::function("typeLabel", optional_override([](std::string t) { return std::string(ta::typeLabel(t)); }));
  emscripten::function("typeUnit", optional_override([](std::string t) { return std::string(ta::typeUnit(t)); }));
  // delta is read with optionalNumber, so a row without a delta keeps it absent instead of passing
  // 0. The three sums come back as separate keys.
  emscripten::function("korrekturSummen", optional_override([](val rows) {
    auto k = ta::korrekturSummen(listFrom(rows, [](const val& r, unsigned) {
      return ta::Korrektur{strField(r, "type"), optionalNumber(r["delta"])};
    }));
    val out = val::object();
    out.set("overtime", k.overtime);
    out.set("vacation", k.vacation);
    out.set("sick", k.sick);
    return out;
  }));
  // Returns JS null when korrekturWert yields no value for the text.
  emscripten::function("korrekturWert", optional_override([](std::string type, std::string text) {
    auto v = ta::korrekturWert(type, text);
    return v ? val(*v) : val::null();
  }));
  // Both cutoffs go through textOf, so null cutoffs arrive as empty texts. Every field of the
  // result is copied under its struct name.
  emscripten::function("goKonto", optional_override([](val entries, val list, val org, val person, val orgCutoff,
                                                      val personCutoff, std::string today) {
    auto k = ta::goKonto(entriesFrom(entries), absencesFrom(list), betriebFrom(org), personFrom(person),
                         textOf(orgCutoff), textOf(personCutoff), today);
    val out = val::object();
    out.set("hatKonto", k.hatKonto);
    out.set("istMin", k.istMin);
    out.set("sollMin", k.sollMin);
    out.set("kontoMin", k.kontoMin);
    out.set("start", k.start);
    out.set("stichtag", k.stichtag);
    out.set("erster", k.erster);
    out.set("kontoText", k.kontoText);
    out.set("sollZeile", k.sollZeile);
    return out;
  }));
  // Same conversions as berechneSollMinuten, plus the entries. The result's four numbers and text
  // are copied under their struct names.
  emscripten::function("periodenZahlen",
                       optional_override([](val entries, val list, std::string from, std::string to, val start,
                                            val workDays, std::string state, int daily, std::string today) {
                         auto p = ta::periodenZahlen(entriesFrom(entries), absencesFrom(list), from, to,
                                                     optionalText(start), intsFrom(workDays), state, daily, today);
                         val out = val::object();
                         out.set("istMin", p.istMin);
                         out.set("sollMin", p.sollMin);
                         out.set("diffMin", p.diffMin);
                         out.set("diffText", p.diffText);
                         return out;
                       }));
  // regel is chosen by name through regelFrom. The result keeps the shape built by
  // vollstaendigkeitVal.
  emscripten::function("vollstaendigkeit",
                       optional_override([](std::string regel, val entries, val list, std::string from,
                                            std::string to, val workDays, std::string state, std::string today) {
                         return vollstaendigkeitVal(ta::vollstaendigkeit(regelFrom(regel), entriesFrom(entries),
                                                                          absencesFrom(list), from, to,
                                                                          intsFrom(workDays), state, today));
                       }));
  // Returns only the four minute figures of the row.
  emscripten::function("teamKontoZeile",
                       optional_override([](val entries, val list, std::string from, std::string to, val org,
                                            val person, val orgCutoff, val personCutoff, std::string today) {
                         auto z = ta::teamKontoZeile(entriesFrom(entries), absencesFrom(list), from, to,
                                                     betriebFrom(org), personFrom(person), textOf(orgCutoff),
                                                     textOf(personCutoff), today);
                         val out = val::object();
                         out.set("sollMin", z.sollMin);
                         out.set("istMin", z.istMin);
                         out.set("diffMin", z.diffMin);
                         out.set("jahresDiffMin", z.jahresDiffMin);
                         return out;
                       }));
  emscripten::function("berechneKennzahlen",
                       optional_override([](val entries, val list, val korr, val org, val person, val orgCutoff,
                                            val personCutoff, std::string today) {
                         // Missing keys in the korr object default to 0. An empty {} therefore
                         // means no corrections.
                         ta::Korrekturen k{numField(korr, "overtime", 0), numField(korr, "vacation", 0),
                                           numField(korr, "sick", 0)};
                         auto z = ta::berechneKennzahlen(entriesFrom(entries), absencesFrom(list), k, betriebFrom(org),
                                                         personFrom(person), textOf(orgCutoff), textOf(personCutoff),
                                                         today);
                         val out = val::object();
                         out.set("istMin", z.istMin);
                         out.set("sollMin", z.sollMin);
                         out.set("kontoMin", z.kontoMin);
                         out.set("monatMin", z.monatMin);
                         out.set("monatEintraege", z.monatEintraege);
                         out.set("ausgeblendeteEintraege", z.ausgeblendeteEintraege);
                         out.set("kontoStart", z.kontoStart);
                         // The nested urlaub figures are flattened into top-level keys beside the
                         // minute totals.
                         out.set("urlaubGenommen", z.urlaub.urlaubGenommen);
                         out.set("urlaubGeplant", z.urlaub.urlaubGeplant);
                         out.set("krankTage", z.urlaub.krankTage);
                         out.set("resturlaub", z.urlaub.resturlaub);
                         return out;
                       }));
  emscripten::function("ueberstundenSchaetzung",
                       optional_override([](val entries, val list, int year, val org, val person, val cutoff,
                                            double correction, std::string today) {
                         // cutoff goes through textOf, and correction stays a double as JS passed
                         // it.
                         return ta::ueberstundenSchaetzung(entriesFrom(entries), absencesFrom(list), year,
                                                           betriebFrom(org), personFrom(person), textOf(cutoff),
                                                           correction, today);
                       }));
  emscripten::function("monatsbericht", optional_override([](val entries, val list, int year, int month, val org,
                                                            val person, val orgCutoff, val personCutoff,
                                                            val earliest, std::string today) {
    // earliest goes through textOf like the cutoffs, so null arrives as an empty text.
    auto r = ta::monatsbericht(entriesFrom(entries), absencesFrom(list), year, month, betriebFrom(org),
                               personFrom(person), textOf(orgCutoff), textOf(personCutoff), textOf(earliest), today);
    val out = val::object();
    out.set("istMin", r.istMin);
    out.set("sollMin", r.sollMin);
    out.set("saldoMin", r.saldoMin);
    out.set("saldoText", r.saldoText);
    out.set("pausenMin", r.pausenMin);
    out.set("tageErfasst", r.tageErfasst);
    // Each construction-site total becomes {site, minutes}, kept in the order monatsbericht
    // returned it.
    val sites = val::array();
    for (std::size_t i = 0; i < r.baustellen.size(); ++i) {
      val s = val::object();
      s.set("site", r.baustellen[i].site);
      s.set("minutes", r.baustellen[i].minutes);
      sites.set(i, s);
    }
    out.set("baustellen", sites);
    // Reuses vollstaendigkeitVal, so this nested object also carries fehltText.
    out.set("vollstaendig", vollstaendigkeitVal(r.vollstaendig));
    val types = val::array();
    // Each absence type becomes {type, days}, in result order.
    for (std::size_t i = 0; i < r.abwesenheiten.size(); ++i) {
      val t = val::object();
      t.set("type", r.abwesenheiten[i].type);
      t.set("days", r.abwesenheiten[i].days);
      types.set(i, t);
    }
    out.set("abwesenheiten", types);
    return out;
  }));
  emscripten::function("aenderungsZeilen", optional_override([](val before, val after) {
    // Either side may be null or undefined and then counts as an empty side. The changed-field
    // lines come back as a JS string array.
    return stringsToVal(ta::aenderungsZeilen(seiteFrom(before), seiteFrom(after)));
  }));
  emscripten::function("resetFehler", optional_override([](val scopes, std::string cutoff) {
    // scopes is converted with stringsFrom, and cutoff is passed as given.
    return ta::resetFehler(stringsFrom(scopes), cutoff);
  }));
  emscripten::function("resetBestaetigt", optional_override([](std::string t) { return ta::resetBestaetigt(t); }));
  // Takes [[key, count], …] pairs, converted through anzahlenFrom.
  emscripten::function("resetAnzahlen", optional_override([](val pairs) { return ta::resetAnzahlen(anzahlenFrom(pairs)); }));
  emscripten::function("resetErgebnisText",
                       optional_override([](val pairs) { return ta::resetErgebnisText(anzahlenFrom(pairs)); }));
  // restored and purged are both [[key, count], …] pair lists, converted separately.
  emscripten::function("undoErgebnisText", optional_override([](val restored, val purged) {
    return ta::undoErgebnisText(anzahlenFrom(restored), anzahlenFrom(purged));
  }));
  // Lists the reset scopes in RESET_UMFAENGE order as {key, label} objects.
  emscripten::function("resetUmfaenge", optional_override([]() {
    val out = val::array();
    for (std::size_t i = 0; i < ta::RESET_UMFAENGE.size(); ++i) {
      val u = val::object();
      u.set("key", std::string(ta::RESET_UMFAENGE[i].key));
      u.set("label", std::string(ta::RESET_UMFAENGE[i].label));
      out.set(i, u);
    }
    return out;
  }));
}
