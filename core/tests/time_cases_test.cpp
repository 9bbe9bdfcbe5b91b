// Runs the shared case table against the native build.
#include <cmath>
#include <limits>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/calendar/periods.hpp"
#include "brixel/closures/closures.hpp"
#include "brixel/format/format_de.hpp"
#include "brixel/money/money.hpp"
#include "brixel/timecalc/clock_time.hpp"
#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timecalc/net_minutes.hpp"
#include "brixel/timecalc/rounding.hpp"
#include "brixel/timecalc/stamps.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using json::Value;
using testing::dateArg;
using testing::dateText;
using testing::intOf;

const Value& table() { return testing::caseTable("time_cases.json"); }

// Calls fn(args, expect) for each case of the group, tracing its position.
template <typename Fn>
void forEachCase(std::string_view name, Fn fn) {
  const Value& g = testing::group(table(), name);
  ASSERT_TRUE(g.isArray()) << name;
  ASSERT_FALSE(g.items.empty()) << name;
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    const Value& c = g.items[i];
    SCOPED_TRACE(std::string(name) + " case " + std::to_string(i));
    const Value* args = c.find("args");
    const Value* expect = c.find("expect");
    ASSERT_TRUE(args && expect);
    fn(args->items, *expect);
  }
}

TEST(TimeCases, NetMinutes) {
  forEachCase("calcNetMinutes", [](const std::vector<Value>& a, const Value& e) {
    int got = a[2].isNumber() ? timecalc::calcNetMinutes(a[0].string, a[1].string, a[2].number)
                              : timecalc::calcNetMinutes(a[0].string, a[1].string, std::string_view(a[2].string));
    EXPECT_EQ(got, intOf(e));
  });
  forEachCase("calcNetMinutesStrict", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::calcNetMinutesStrict(a[0].string, a[1].string, a[2].string), intOf(e));
  });
  forEachCase("calcNetMinutesPayroll", [](const std::vector<Value>& a, const Value& e) {
    double pause = a[2].isNumber() ? a[2].number : std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(timecalc::calcNetMinutesPayroll(a[0].string, a[1].string, pause), intOf(e));
  });
}

TEST(TimeCases, ClockTexts) {
  forEachCase("parseClockTime", [](const std::vector<Value>& a, const Value& e) {
    auto got = timecalc::parseClockTime(a[0].string);
    if (e.isNull()) {
      EXPECT_FALSE(got.has_value());
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->hour, intOf(*e.find("hour")));
      EXPECT_EQ(got->minute, intOf(*e.find("minute")));
    }
  });
  forEachCase("parseMins", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::parseMins(a[0].string), intOf(e));
  });
}

TEST(TimeCases, HourTexts) {
  forEachCase("formatHours", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::formatHours(intOf(a[0])), e.string);
  });
  forEachCase("formatBalance", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::formatBalance(intOf(a[0])), e.string);
  });
  forEachCase("formatOvertimeEstimate", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::formatOvertimeEstimate(a[0].number), e.string);
  });
  forEachCase("formatDecimalHours", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::formatDecimalHours(a[0].number, intOf(a[1])), e.string);
  });
  forEachCase("formatDuration", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::formatDuration(intOf(a[0])), e.string);
  });
}

TEST(TimeCases, Rounding) {
  forEachCase("formatRounded", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::formatRounded(dateArg(a[0]), intOf(a[1])), e.string);
  });
  forEachCase("roundToInterval", [](const std::vector<Value>& a, const Value& e) {
    timecalc::ClockTime want{intOf(*e.find("hour")), intOf(*e.find("minute"))};
    EXPECT_EQ(timecalc::roundToInterval(dateArg(a[0]), intOf(a[1])), want);
  });
  forEachCase("roundStampedPause", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::roundStampedPause(a[0].number, intOf(a[1])), intOf(e));
  });
}

timecalc::AutoPauseRule ruleFrom(const Value& v) {
  return {v.find("enabled")->boolean, intOf(*v.find("afterMinutes")), intOf(*v.find("pauseMinutes"))};
}

TEST(TimeCases, PausesAndAutoPause) {
  const Value& g = testing::group(table(), "pauses");
  ASSERT_TRUE(g.isArray());
  for (const Value& c : g.items) {
    SCOPED_TRACE(c.find("name")->string);
    std::vector<timecalc::Stamp> stamps;
    std::vector<std::string> ids;
    for (const Value& s : c.find("stamps")->items) {
      timecalc::Stamp st;
      st.startTime = s.find("startTime")->string;
      st.roundedFrom = s.find("roundedFrom")->string;
      if (const Value* to = s.find("roundedTo")) st.roundedTo = to->string;
      if (const Value* p = s.find("pauseMin")) st.pauseMin = intOf(*p);
      st.ref = static_cast<int>(ids.size());
      ids.push_back(s.find("id")->string);
      stamps.push_back(st);
    }
    const Value* ruleV = c.find("rule");
    auto rule = ruleV ? ruleFrom(*ruleV) : timecalc::DEFAULT_AUTO_PAUSE_RULE;
    auto result = timecalc::applyAutoPause(timecalc::calculatePauses(stamps), rule);
    const Value& e = *c.find("expect");
    std::vector<std::string> gotIds, wantIds;
    std::vector<int> gotPauses, wantPauses;
    for (const auto& s : result.stamps) {
      gotIds.push_back(ids[static_cast<std::size_t>(s.ref)]);
      gotPauses.push_back(s.pauseMin);
    }
    for (const Value& v : e.find("ids")->items) wantIds.push_back(v.string);
    for (const Value& v : e.find("pauses")->items) wantPauses.push_back(intOf(v));
    EXPECT_EQ(gotIds, wantIds);
    EXPECT_EQ(gotPauses, wantPauses);
    EXPECT_EQ(result.autoApplied, e.find("autoApplied")->boolean);
    EXPECT_EQ(result.autoMinutes, intOf(*e.find("autoMinutes")));
  }
  forEachCase("autoPauseText", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(timecalc::autoPauseText(intOf(a[0]), intOf(a[1])), e.string);
  });
  forEachCase("parseAutoPauseRule", [](const std::vector<Value>& a, const Value& e) {
    std::optional<std::string_view> stored;
    if (a[0].isString()) stored = a[0].string;
    auto rule = timecalc::parseAutoPauseRule(stored);
    EXPECT_EQ(rule, ruleFrom(e));
    EXPECT_EQ(timecalc::parseAutoPauseRule(timecalc::autoPauseRuleToJson(rule)), rule);
  });
}

TEST(TimeCases, DateTexts) {
  forEachCase("toDateStr", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(calendar::toDateStr(dateArg(a[0])), e.string);
  });
  forEachCase("formatDateDE", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(calendar::formatDateDE(dateArg(a[0])), e.string);
  });
  forEachCase("formatDateDE_text", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(calendar::formatDateDE(std::string_view(a[0].string)), e.string);
  });
  forEachCase("formatDateShort", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(calendar::formatDateShort(dateArg(a[0])), e.string);
  });
  forEachCase("weekdayShort", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(calendar::weekdayShort(dateArg(a[0])), e.string);
  });
  forEachCase("fmtDay", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(format::fmtDay(dateArg(a[0])), e.string);
  });
  forEachCase("fmtDay_text", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(format::fmtDay(std::string_view(a[0].string)), e.string);
  });
}

TEST(TimeCases, WeeksMonthsQuartersRanges) {
  forEachCase("isoWeek", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(calendar::getISOWeek(dateArg(a[0])), intOf(e.items[0]));
    EXPECT_EQ(calendar::getISOWeekYear(dateArg(a[0])), intOf(e.items[1]));
  });
  forEachCase("startOfWeek", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(dateText(calendar::startOfWeek(dateArg(a[0]))), e.string);
  });
  forEachCase("startOfMonth", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(dateText(calendar::startOfMonth(dateArg(a[0]))), e.string);
  });
  forEachCase("endOfMonth", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(dateText(calendar::endOfMonth(dateArg(a[0]))), e.string);
  });
  forEachCase("getDateRange", [](const std::vector<Value>& a, const Value& e) {
    auto r = calendar::getDateRange(a[0].string, dateArg(a[1]));
    EXPECT_EQ(dateText(r.start), e.find("start")->string);
    EXPECT_EQ(dateText(r.end), e.find("end")->string);
    EXPECT_EQ(r.label, e.find("label")->string);
  });
  forEachCase("quarter", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(calendar::getQuarter(dateArg(a[0])), intOf(*e.find("quarter")));
    EXPECT_EQ(dateText(calendar::startOfQuarter(dateArg(a[0]))), e.find("start")->string);
    EXPECT_EQ(dateText(calendar::endOfQuarter(dateArg(a[0]))), e.find("end")->string);
  });
}

TEST(TimeCases, Closures) {
  forEachCase("closureKey", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(closures::closureKey(a[0].string, intOf(a[1]), intOf(a[2])), e.string);
  });
  const Value& g = testing::group(table(), "closures");
  std::vector<closures::MonthClosure> list;
  for (const Value& c : g.find("fixture")->items) {
    closures::MonthClosure m;
    m.id = c.find("id")->string;
    m.user_id = c.find("user_id")->string;
    m.year = intOf(*c.find("year"));
    m.month = intOf(*c.find("month"));
    list.push_back(m);
  }
  for (const Value& c : g.find("isMonthLocked")->items) {
    const auto& a = c.find("args")->items;
    SCOPED_TRACE(a[0].string + " " + a[1].string);
    EXPECT_EQ(closures::isMonthLocked(list, a[0].string, dateArg(a[1]), a[2].boolean), c.find("expect")->boolean);
  }
  for (const Value& c : g.find("findClosure")->items) {
    const auto& a = c.find("args")->items;
    auto got = closures::findClosure(list, a[0].string, intOf(a[1]), intOf(a[2]));
    const Value& e = *c.find("expect");
    EXPECT_EQ(got ? got->id : "null", e.isNull() ? "null" : e.string);
  }
}

TEST(TimeCases, Money) {
  forEachCase("fmtEUR", [](const std::vector<Value>& a, const Value& e) {
    if (a[0].isNull()) EXPECT_EQ(format::fmtEUR(std::optional<double>()), e.string);
    else if (a[0].isString()) EXPECT_EQ(format::fmtEUR(std::nan("")), e.string);
    else EXPECT_EQ(format::fmtEUR(a[0].number), e.string);
  });
  forEachCase("roundCents", [](const std::vector<Value>& a, const Value& e) {
    EXPECT_EQ(money::roundCents(a[0].number), e.number);
  });
}

}  // namespace
}  // namespace brixel
