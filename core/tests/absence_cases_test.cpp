// Runs the shared holiday and absence case table against the native build.
#include "brixel/absences/absence.hpp"
#include "brixel/absences/counters.hpp"
#include "brixel/absences/messages.hpp"
#include "brixel/calendar/labels_de.hpp"
#include "brixel/csv/csv_number.hpp"
#include "brixel/holidays/holidays.hpp"
#include "brixel/holidays/work_days.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using json::Value;
using testing::dateArg;
using testing::intOf;
using testing::ints;
using testing::number;
using testing::text;

const Value& table() { return testing::caseTable("absence_cases.json"); }

// Calls fn(args, expect) for every case of the group (or of a nested group's list).
template <typename Fn>
void eachCase(const Value& g, std::string_view name, Fn fn) {
  ASSERT_TRUE(g.isArray()) << name;
  ASSERT_FALSE(g.items.empty()) << name;
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    const Value& c = g.items[i];
    const Value* label = c.find("name");
    SCOPED_TRACE(std::string(name) + " case " + std::to_string(i) + (label ? ": " + label->string : ""));
    const Value* args = c.find("args");
    const Value* expect = c.find("expect");
    ASSERT_TRUE(expect);
    fn(args ? args->items : std::vector<Value>{}, *expect, c);
  }
}
template <typename Fn>
void forEachCase(std::string_view name, Fn fn) {
  eachCase(testing::group(table(), name), name, fn);
}


std::optional<calendar::LocalDateTime> optionalDate(const Value* v) {
  if (!v || !v->isString()) return std::nullopt;
  return dateArg(*v);
}

std::string holidayText(const holidays::Holiday& h) { return calendar::toDateStr(h.date) + " " + std::string(h.name); }

std::vector<std::string> holidayTexts(const std::vector<holidays::Holiday>& list) {
  std::vector<std::string> out;
  for (const auto& h : list) out.push_back(holidayText(h));
  return out;
}

std::vector<std::string> strings(const Value& v) {
  std::vector<std::string> out;
  for (const Value& x : v.items) out.push_back(x.string);
  return out;
}

absences::Absence absenceFrom(const Value& v) {
  absences::Absence a;
  a.type = text(v.find("type"));
  a.from_date = text(v.find("from_date"));
  a.to_date = text(v.find("to_date"));
  if (const Value* h = v.find("hours"); h && h->isNumber()) a.hours = h->number;
  a.status = text(v.find("status"));
  a.approval_status = text(v.find("approval_status"));
  return a;
}

absences::Betrieb betriebFrom(const Value& v) {
  absences::Betrieb b;
  b.bundesland = text(v.find("bundesland"));
  b.work_days = ints(v.find("work_days"));
  b.vacation_days_per_year = number(v.find("vacation_days_per_year"), absences::DEFAULT_VACATION_DAYS);
  const Value* accrual = v.find("vacation_accrual_enabled");
  b.vacation_accrual_enabled = accrual && accrual->boolean;
  b.daily_hours = number(v.find("daily_hours"), absences::DEFAULT_DAILY_HOURS);
  return b;
}

absences::Person personFrom(const Value& v) { return {ints(v.find("work_days")), number(v.find("daily_hours"), 0)}; }

absences::Vermerk vermerkFrom(const Value& v) {
  absences::Vermerk m;
  if (const Value* von = v.find("von")) m.von = von->string;
  m.am = optionalDate(v.find("am"));
  return m;
}

TEST(AbsenceCases, Holidays) {
  forEachCase("easterSunday", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(calendar::toDateStr(holidays::easterSunday(intOf(a[0]))), e.string);
  });
  forEachCase("getHolidaysForYear", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(holidayTexts(holidays::getHolidaysForYear(intOf(a[0]), text(a[1]))), strings(e));
  });
  forEachCase("bussUndBettag", [](const auto& a, const Value& e, const Value&) {
    auto list = holidays::getHolidaysForYear(intOf(a[0]), "SN");
    ASSERT_EQ(list.back().name, "Buß- und Bettag");
    EXPECT_EQ(calendar::toDateStr(list.back().date), e.string);
  });
  forEachCase("getHolidaysForRange", [](const auto& a, const Value& e, const Value&) {
    auto list = holidayTexts(holidays::getHolidaysForRange(dateArg(a[0]), dateArg(a[1]), text(a[2])));
    EXPECT_EQ(list.size(), static_cast<std::size_t>(intOf(*e.find("count"))));
    EXPECT_EQ(list.empty() ? "" : list.front(), text(e.find("first")));
    EXPECT_EQ(list.empty() ? "" : list.back(), text(e.find("last")));
  });
  forEachCase("isHoliday", [](const auto& a, const Value& e, const Value&) {
    auto date = dateArg(a[0]);
    auto found = holidays::isHoliday(date, holidays::getHolidaysForYear(date.year, text(a[1])));
    EXPECT_EQ(found ? std::string(found->name) : "", text(e));
  });
}

TEST(AbsenceCases, WorkDays) {
  forEachCase("isWeekendDay", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(holidays::isWeekendDay(dateArg(a[0]), ints(&a[1])), e.boolean);
  });
  forEachCase("getWorkingDays", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(holidays::getWorkingDays(dateArg(a[0]), dateArg(a[1]), text(a[2]), ints(&a[3])), intOf(e));
  });
  forEachCase("workDaysOf", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(holidays::workDaysOf(ints(&a[0]), ints(&a[1])), ints(&e));
  });
  forEachCase("toggleWorkDay", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(holidays::toggleWorkDay(ints(&a[0]), intOf(a[1])), ints(&e));
  });
}

TEST(AbsenceCases, NumbersAndRecordRules) {
  forEachCase("parseCsvNumber", [](const auto& a, const Value& e, const Value&) {
    std::optional<std::string_view> in;
    if (a[0].isString()) in = a[0].string;
    auto got = csv::parseCsvNumber(in);
    if (e.isNull()) {
      EXPECT_FALSE(got.has_value()) << *got;
    } else {
      EXPECT_EQ(got.value_or(-999), e.number);
    }
  });
  forEachCase("hoursFromInput", [](const auto& a, const Value& e, const Value&) {
    auto got = absences::hoursFromInput(a[0].string);
    if (e.isNull()) {
      EXPECT_FALSE(got.has_value());
    } else {
      EXPECT_EQ(got.value_or(-999), e.number);
    }
  });
  forEachCase("typeOrSonstiges", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::typeOrSonstiges(a[0].string), e.string);
  });
  forEachCase("approvalStatusForRole", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::approvalStatusForRole(a[0].string), e.string);
  });
  forEachCase("absenceDaysInPeriod", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::absenceDaysInPeriod(absenceFrom(a[0]), dateArg(a[1]), dateArg(a[2]), text(a[3]), ints(&a[4])),
              intOf(e));
  });
  forEachCase("absenceSizeText", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::absenceSizeText(absenceFrom(a[0]), text(a[1]), ints(&a[2])), e.string);
  });
}

// Every number of the expectation equals the named figure.
template <typename Figures>
void expectFigures(const Value& e, const Figures& figures) {
  for (const auto& [key, got] : figures) {
    const Value* want = e.find(key);
    ASSERT_TRUE(want) << key;
    EXPECT_DOUBLE_EQ(got, want->number) << key;
  }
}

TEST(AbsenceCases, Counters) {
  const Value& g = testing::group(table(), "counters");
  std::vector<absences::Absence> list;
  for (const Value& v : g.find("absences")->items) list.push_back(absenceFrom(v));

  eachCase(*g.find("abwesenheitsKonto"), "abwesenheitsKonto", [&](const auto&, const Value& e, const Value& c) {
    auto k = absences::abwesenheitsKonto(list, intOf(*c.find("year")), betriebFrom(*c.find("org")),
                                         optionalDate(c.find("stichtag")), dateArg(*c.find("today")));
    expectFigures(e, std::vector<std::pair<std::string, double>>{{"anspruch", k.anspruch},
                                                                 {"genommen", k.genommen},
                                                                 {"geplant", k.geplant},
                                                                 {"frei", k.frei},
                                                                 {"krank", k.krank},
                                                                 {"ueberstunden", k.ueberstunden},
                                                                 {"sonstige", k.sonstige}});
    const Value& aufgebaut = *e.find("aufgebaut");
    EXPECT_EQ(k.aufgebaut.has_value(), !aufgebaut.isNull());
    if (k.aufgebaut && aufgebaut.isNumber()) {
      EXPECT_DOUBLE_EQ(*k.aufgebaut, aufgebaut.number);
    }
    EXPECT_EQ(absences::kontoText(k), e.find("text")->string);
    EXPECT_EQ(absences::aufgebautText(k), e.find("aufgebautText")->string);
    EXPECT_EQ(absences::verplantWarnung(k), e.find("warnung")->string);
  });

  eachCase(
      *g.find("abwesenheitsUebersicht"), "abwesenheitsUebersicht", [&](const auto&, const Value& e, const Value& c) {
        auto u = absences::abwesenheitsUebersicht(list, intOf(*c.find("year")), betriebFrom(*c.find("org")),
                                                  personFrom(*c.find("person")), optionalDate(c.find("stichtag")),
                                                  c.find("urlaubKorrektur")->number, c.find("krankKorrektur")->number);
        expectFigures(e, std::vector<std::pair<std::string, double>>{{"anspruch", u.anspruch},
                                                                     {"genommen", u.genommen},
                                                                     {"geplant", u.geplant},
                                                                     {"verplant", u.verplant},
                                                                     {"rest", u.rest},
                                                                     {"krank", u.krank},
                                                                     {"skug", u.skug},
                                                                     {"berufsschule", u.berufsschule},
                                                                     {"ueba", u.ueba},
                                                                     {"sonstiges", u.sonstiges}});
      });

  eachCase(*g.find("resturlaub"), "resturlaub", [&](const auto&, const Value& e, const Value& c) {
    auto r = absences::resturlaub(list, betriebFrom(*c.find("org")), personFrom(*c.find("person")),
                                  optionalDate(c.find("kontoStart")), c.find("urlaubKorrektur")->number,
                                  dateArg(*c.find("today")));
    expectFigures(e, std::vector<std::pair<std::string, double>>{{"urlaubGenommen", r.urlaubGenommen},
                                                                 {"urlaubGeplant", r.urlaubGeplant},
                                                                 {"krankTage", r.krankTage},
                                                                 {"resturlaub", r.resturlaub}});
  });
}

TEST(AbsenceCases, Messages) {
  forEachCase("zeitraumText", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::zeitraumText(a[0].string, a[1].string), e.string);
  });
  forEachCase("antragPushText", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::antragPushText(a[0].string, a[1].string, a[2].string, a[3].string), e.string);
  });
  auto hours = [](const Value& v) { return v.isNumber() ? std::optional<double>(v.number) : std::nullopt; };
  forEachCase("antragGesendetText", [&](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::antragGesendetText(a[0].string, a[1].string, a[2].string, hours(a[3])), e.string);
  });
  forEachCase("eingetragenText", [&](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::eingetragenText(a[0].string, a[1].string, a[2].string, hours(a[3])), e.string);
  });
  forEachCase("entscheidung", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::entscheidungTitel(a[1].boolean), e.items[0].string);
    EXPECT_EQ(absences::entscheidungPushText(a[0].string, a[1].boolean, a[2].string, a[3].string, a[4].string),
              e.items[1].string);
  });
  forEachCase("verlaufZeilen", [](const auto& a, const Value& e, const Value&) {
    EXPECT_EQ(absences::approvalLabel(text(a[0])), e.find("label")->string);
    EXPECT_EQ(absences::verlaufZeilen(text(a[0]), vermerkFrom(a[1]), vermerkFrom(a[2]), a[3].string),
              strings(*e.find("lines")));
  });
}

}  // namespace
}  // namespace brixel
