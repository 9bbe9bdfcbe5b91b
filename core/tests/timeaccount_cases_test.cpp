// Runs the shared hour-account case table against the native build.
#include "brixel/timeaccount/timeaccount.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using json::Value;
using testing::intOf;
using testing::ints;
using testing::number;
using testing::text;

// Every group of cases and the shared "fixtures" group come from this one table file.
const Value& table() { return testing::caseTable("timeaccount_cases.json"); }


// The string comes back only when v is non-null and holds a JSON string. A null pointer, a JSON
// null or a number all give nullopt, so an expected null in the table compares equal to a function
// returning no value.
std::optional<std::string> optText(const Value* v) {
  return v && v->isString() ? std::optional(v->string) : std::nullopt;
}

// Reads type, from_date, to_date, status and approval_status by key, and always leaves the fourth
// member as std::nullopt, so table absences never carry hours. A null list pointer gives an empty
// vector.
std::vector<absences::Absence> absencesFrom(const Value* list) {
  std::vector<absences::Absence> out;
  if (!list) return out;
  for (const Value& v : list->items)
    out.push_back({text(v.find("type")), text(v.find("from_date")), text(v.find("to_date")), std::nullopt,
                   text(v.find("status")), text(v.find("approval_status"))});
  return out;
}

// A case's "entries" key names a list in the "fixtures" group, so several cases can share one set
// of time entries. Each entry reads date, from_time, to_time, pause_min (default 0) and site.
std::vector<timeaccount::Eintrag> entriesOf(const Value& c) {
  std::vector<timeaccount::Eintrag> out;
  const Value* list = testing::group(table(), "fixtures").find(text(c.find("entries")));
  // ADD_FAILURE is nonfatal. With an unknown fixture name the case still runs on an empty entry
  // list, and its expectations then fail under the same trace.
  if (!list) ADD_FAILURE() << "no fixture " << text(c.find("entries"));
  if (list)
    for (const Value& e : list->items)
      out.push_back({text(e.find("date")), text(e.find("from_time")), text(e.find("to_time")),
                     number(e.find("pause_min"), 0), text(e.find("site"))});
  return out;
}

// bundesland is always "BY", even when no org object is given, so table cases cannot vary the
// state. A missing org keeps every other default. daily_hours falls back to
// absences::DEFAULT_DAILY_HOURS.
absences::Betrieb betriebFrom(const Value* v) {
  absences::Betrieb b;
  b.bundesland = "BY";
  if (!v) return b;
  b.work_days = ints(v->find("work_days"));
  b.daily_hours = number(v->find("daily_hours"), absences::DEFAULT_DAILY_HOURS);
  return b;
}

// Without a person object the Person is value-initialised. With one, a missing daily_hours becomes
// 0, not the org default.
absences::Person personFrom(const Value* v) {
  if (!v) return {};
  return {ints(v->find("work_days")), number(v->find("daily_hours"), 0)};
}

// Runs fn once per element of an array group. Each element must carry an "expect" key, because it
// is dereferenced unchecked. A missing "args" key passes an empty vector, and then any positional
// a[i] read is out of range.
template <typename Fn>
void eachCase(const Value& g, std::string_view name, Fn fn) {
  // ASSERT in a void helper returns from eachCase only, so a malformed group is skipped while
  // later groups in the same TEST still run.
  ASSERT_TRUE(g.isArray()) << name;
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    const Value& c = g.items[i];
    // Failures show the group, the index and the case's "name", for example "kontoText case 3
    // negative".
    SCOPED_TRACE(std::string(name) + " case " + std::to_string(i) + " " + text(c.find("name")));
    const Value* args = c.find("args");
    // One branch is an lvalue and the other a prvalue, so the conditional yields a temporary
    // vector, a copy of the args when present. It lives until fn returns.
    fn(args ? args->items : std::vector<Value>{}, *c.find("expect"), c);
  }
}
// Looks up the group by name in the time-account table and hands it to eachCase with the same name
// for the trace.
template <typename Fn>
void forEachCase(std::string_view name, Fn fn) {
  eachCase(testing::group(table(), name), name, fn);
}

// A missing key fails the assertion and returns from this helper only, so the caller's remaining
// checks still run. The table number is truncated to long long before comparing, so 90.0 expects
// 90.
void expectInt(const Value& e, const char* key, long long got) {
  const Value* want = e.find(key);
  ASSERT_TRUE(want) << key;
  EXPECT_EQ(got, static_cast<long long>(want->number)) << key;
}

TEST(TimeAccountCases, StartAndTexts) {
  forEachCase("kontoStartFuer", [](const auto& a, const Value& e, const Value&) {
    // Three positional text arguments. A JSON null expectation means no account start.
    EXPECT_EQ(timeaccount::kontoStartFuer(text(&a[0]), text(&a[1]), text(&a[2])), optText(&e));
  });
  forEachCase("stichtagFuer", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(timeaccount::stichtagFuer(text(&a[0]), text(&a[1])), optText(&e));
  });
  forEachCase("formatKontoDatum", [](const auto& a, const Value& e, const Value&) {
    // The expectation is a pair: the long date text first, then the short one for the same input.
    EXPECT_EQ(timeaccount::formatKontoDatum(a[0].string), e.items[0].string);
    EXPECT_EQ(timeaccount::formatKontoDatumKurz(a[0].string), e.items[1].string);
  });
  forEachCase("kontoText", [](const auto& a, const Value& e, const Value&) {
    // The same minute value feeds both texts. items[0] is the account text and items[1] the
    // difference text.
    EXPECT_EQ(timeaccount::kontoText(intOf(a[0])), e.items[0].string);
    EXPECT_EQ(timeaccount::differenzText(intOf(a[0])), e.items[1].string);
  });
}

TEST(TimeAccountCases, Corrections) {
  forEachCase("fmtDelta", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(timeaccount::fmtDelta(a[0].number, a[1].string), e.string);
  });
  forEachCase("korrekturWert", [](const auto& a, const Value& e, const Value&) {
    auto got = timeaccount::korrekturWert(a[0].string, a[1].string);
    // A null expectation demands an empty result. Otherwise value_or(-999) makes a missing result
    // fail against any expected number except -999.
    if (e.isNull()) EXPECT_FALSE(got.has_value());
    else EXPECT_EQ(got.value_or(-999), e.number);
  });
  forEachCase("korrekturSummen", [](const auto& a, const Value& e, const Value&) {
    std::vector<timeaccount::Korrektur> rows;
    for (const Value& r : a[0].items) {
      const Value* d = r.find("delta");
      // delta is only used when it is a JSON number. A missing or non-numeric delta becomes
      // nullopt, so the summing code's handling of rows without a delta is exercised.
      rows.push_back({text(r.find("type")), d && d->isNumber() ? std::optional(d->number) : std::nullopt});
    }
    auto k = timeaccount::korrekturSummen(rows);
    // EXPECT_DOUBLE_EQ tolerates a few ULPs, so sums such as 0.1 + 0.2 still match 0.3.
    EXPECT_DOUBLE_EQ(k.overtime, e.find("overtime")->number);
    EXPECT_DOUBLE_EQ(k.vacation, e.find("vacation")->number);
    EXPECT_DOUBLE_EQ(k.sick, e.find("sick")->number);
  });
}

TEST(TimeAccountCases, Targets) {
  forEachCase("berechneSollMinuten", [](const auto& a, const Value& e, const Value&) {
    // Eight positional args. a[2] may be null (nullopt), a[3] is an absence list and a[4] the work
    // days. a[6] is an integer and the rest are strings.
    EXPECT_EQ(timeaccount::berechneSollMinuten(a[0].string, a[1].string, optText(&a[2]), absencesFrom(&a[3]), ints(&a[4]),
                                               a[5].string, intOf(a[6]), a[7].string),
              intOf(e));
  });
}

TEST(TimeAccountCases, Accounts) {
  // This group and the following ones ignore "args" and read named keys of the case itself, which
  // is why the whole case is the third lambda parameter.
  forEachCase("goKonto", [](const auto&, const Value& e, const Value& c) {
    auto k = timeaccount::goKonto(entriesOf(c), absencesFrom(c.find("absences")), betriebFrom(c.find("org")),
                                  personFrom(c.find("person")), text(c.find("orgCutoff")), text(c.find("personCutoff")),
                                  text(c.find("today")));
    // "hatKonto" must be present because it is dereferenced unchecked.
    EXPECT_EQ(k.hatKonto, e.find("hatKonto")->boolean);
    expectInt(e, "istMin", k.istMin);
    expectInt(e, "sollMin", k.sollMin);
    expectInt(e, "kontoMin", k.kontoMin);
    EXPECT_EQ(k.start, text(e.find("start")));
    EXPECT_EQ(k.kontoText, text(e.find("kontoText")));
    EXPECT_EQ(k.sollZeile, text(e.find("sollZeile")));
  });
  forEachCase("periodenZahlen", [](const auto&, const Value& e, const Value& c) {
    // The state is fixed to "BY". "daily" must exist because it is dereferenced, and it is read as
    // an integer.
    auto p = timeaccount::periodenZahlen(entriesOf(c), absencesFrom(c.find("absences")), text(c.find("from")),
                                         text(c.find("to")), optText(c.find("start")), ints(c.find("workDays")), "BY",
                                         intOf(*c.find("daily")), text(c.find("today")));
    expectInt(e, "istMin", p.istMin);
    expectInt(e, "sollMin", p.sollMin);
    EXPECT_EQ(p.diffText, text(e.find("diffText")));
  });
  forEachCase("teamKontoZeile", [](const auto&, const Value& e, const Value& c) {
    // No absences, a default org (only bundesland "BY" set) and an empty org cutoff. Only the
    // person and its cutoff vary between cases.
    auto z = timeaccount::teamKontoZeile(entriesOf(c), {}, text(c.find("from")), text(c.find("to")), betriebFrom(nullptr),
                                         personFrom(c.find("person")), "", text(c.find("personCutoff")),
                                         text(c.find("today")));
    expectInt(e, "sollMin", z.sollMin);
    expectInt(e, "istMin", z.istMin);
    expectInt(e, "diffMin", z.diffMin);
    expectInt(e, "jahresDiffMin", z.jahresDiffMin);
  });
  forEachCase("berechneKennzahlen", [](const auto&, const Value& e, const Value& c) {
    // The "korrekturen" object must hold overtime, vacation and sick. They are passed in that
    // order as a brace-initialised aggregate.
    const Value& k = *c.find("korrekturen");
    auto z = timeaccount::berechneKennzahlen(
        entriesOf(c), absencesFrom(c.find("absences")),
        {k.find("overtime")->number, k.find("vacation")->number, k.find("sick")->number}, betriebFrom(c.find("org")),
        personFrom(c.find("person")), text(c.find("orgCutoff")), text(c.find("personCutoff")), text(c.find("today")));
    expectInt(e, "istMin", z.istMin);
    expectInt(e, "sollMin", z.sollMin);
    expectInt(e, "kontoMin", z.kontoMin);
    expectInt(e, "monatMin", z.monatMin);
    expectInt(e, "monatEintraege", z.monatEintraege);
    expectInt(e, "ausgeblendeteEintraege", z.ausgeblendeteEintraege);
    EXPECT_EQ(z.kontoStart, text(e.find("kontoStart")));
    // The remaining vacation is compared as a double, not truncated like the minute counts.
    EXPECT_DOUBLE_EQ(z.urlaub.resturlaub, e.find("resturlaub")->number);
  });
  forEachCase("ueberstundenSchaetzung", [](const auto&, const Value& e, const Value& c) {
    // No absences and a default org. "year" and "correction" must exist. The result is compared to
    // the expected number exactly with EXPECT_EQ.
    EXPECT_EQ(timeaccount::ueberstundenSchaetzung(entriesOf(c), {}, intOf(*c.find("year")), betriebFrom(nullptr),
                                                  personFrom(c.find("person")), text(c.find("cutoff")),
                                                  c.find("correction")->number, text(c.find("today"))),
              e.number);
  });
}

TEST(TimeAccountCases, Completeness) {
  // This group is an object, not an array: one shared "absences" list plus a "cases" array. The
  // list is converted once and reused by every case whose withAbsences is true.
  const Value& g = testing::group(table(), "vollstaendigkeit");
  const auto list = absencesFrom(g.find("absences"));
  eachCase(*g.find("cases"), "vollstaendigkeit", [&](const auto&, const Value& e, const Value& c) {
    const std::string r = text(c.find("regel"));
    // Any rule other than "eigene" or "teamGo" maps to teamOps, including a missing "regel".
    auto regel = r == "eigene" ? timeaccount::Regel::eigene
                 : r == "teamGo" ? timeaccount::Regel::teamGo
                                 : timeaccount::Regel::teamOps;
    // "withAbsences" must be present. The work days are fixed to {1, 2, 3, 4, 5} and the state to
    // "BY" for every completeness case.
    auto v = timeaccount::vollstaendigkeit(regel, entriesOf(c), c.find("withAbsences")->boolean ? list
                                                                  : std::vector<absences::Absence>{},
                                           text(c.find("from")), text(c.find("to")), {1, 2, 3, 4, 5}, "BY",
                                           text(c.find("today")));
    expectInt(e, "erfasst", v.erfasst);
    expectInt(e, "soll", v.soll);
    expectInt(e, "prozent", v.prozent);
    // The missing-days text is derived from the returned struct, so it is checked against the same
    // figures asserted above.
    EXPECT_EQ(timeaccount::fehltText(v), text(e.find("fehlt")));
  });
}

TEST(TimeAccountCases, MonthlyReport) {
  forEachCase("monatsbericht", [](const auto&, const Value& e, const Value& c) {
    // Default org. The cutoffs, the "earliestEver" date and today are read by key. "year" and
    // "month" must exist.
    auto r = timeaccount::monatsbericht(entriesOf(c), absencesFrom(c.find("absences")), intOf(*c.find("year")),
                                        intOf(*c.find("month")), betriebFrom(nullptr), personFrom(c.find("person")),
                                        text(c.find("orgCutoff")), text(c.find("personCutoff")),
                                        text(c.find("earliestEver")), text(c.find("today")));
    expectInt(e, "istMin", r.istMin);
    expectInt(e, "sollMin", r.sollMin);
    EXPECT_EQ(r.saldoText, text(e.find("saldoText")));
    expectInt(e, "pausenMin", r.pausenMin);
    expectInt(e, "tageErfasst", r.tageErfasst);
    expectInt(e, "prozent", r.vollstaendig.prozent);
    const auto& sites = e.find("baustellen")->items;
    // A size mismatch stops this case before the index loop, so it never reads past r.baustellen.
    // Sites are compared by position, so the report's order must match the table's [site, minutes]
    // pairs.
    ASSERT_EQ(r.baustellen.size(), sites.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
      EXPECT_EQ(r.baustellen[i].site, sites[i].items[0].string);
      EXPECT_EQ(r.baustellen[i].minutes, intOf(sites[i].items[1]));
    }
    const auto& types = e.find("abwesenheiten")->items;
    // Same order-sensitive check for the absence summary: each table item is a [type, days] pair.
    ASSERT_EQ(r.abwesenheiten.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
      EXPECT_EQ(r.abwesenheiten[i].type, types[i].items[0].string);
      EXPECT_EQ(r.abwesenheiten[i].days, intOf(types[i].items[1]));
    }
  });
  forEachCase("aenderungsZeilen", [](const auto& a, const Value& e, const Value&) {
    // Builds one side of a change. A missing or non-string key becomes nullopt, so a side can
    // leave any of the six fields unset.
    auto side = [](const Value& v) {
      return timeaccount::AenderungsSeite{optText(v.find("from")), optText(v.find("to")), optText(v.find("pause")),
                                          optText(v.find("site")), optText(v.find("note")),
                                          optText(v.find("taetigkeit"))};
    };
    std::vector<std::string> want;
    for (const Value& x : e.items) want.push_back(x.string);
    // The whole line list is compared, including its order and count.
    EXPECT_EQ(timeaccount::aenderungsZeilen(side(a[0]), side(a[1])), want);
  });
}

TEST(TimeAccountCases, Reset) {
  forEachCase("resetFehler", [](const auto& a, const Value& e, const Value&) {
    std::vector<std::string> scopes;
    // a[0] is the list of scope names and a[1] a single string.
    for (const Value& s : a[0].items) scopes.push_back(s.string);
    EXPECT_EQ(timeaccount::resetFehler(scopes, a[1].string), e.string);
  });
  forEachCase("resetBestaetigt", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(timeaccount::resetBestaetigt(a[0].string), e.boolean);
  });
  forEachCase("resetErgebnisText", [](const auto& a, const Value& e, const Value&) {
    std::vector<std::pair<std::string, long long>> counts;
    // Each item is a [name, count] pair with the count read as an integer.
    for (const Value& p : a[0].items) counts.emplace_back(p.items[0].string, intOf(p.items[1]));
    EXPECT_EQ(timeaccount::resetErgebnisText(counts), e.string);
  });
  // Shared by the two groups below, hence their [&] capture. Converts [name, count] pairs into the
  // core's ResetAnzahlen.
  auto pairs = [](const Value& list) {
    timeaccount::ResetAnzahlen out;
    for (const Value& p : list.items) out.emplace_back(p.items[0].string, intOf(p.items[1]));
    return out;
  };
  forEachCase("resetAnzahlen", [&](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(timeaccount::resetAnzahlen(pairs(a[0])), e.string);
  });
  forEachCase("undoErgebnisText", [&](const auto& a, const Value& e, const Value&) {
    // Two count lists, each converted with the same pairs helper.
    EXPECT_EQ(timeaccount::undoErgebnisText(pairs(a[0]), pairs(a[1])), e.string);
  });
}

}  // namespace
}  // namespace brixel
