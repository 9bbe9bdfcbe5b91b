// Building blocks under the time rules: number readers and texts, JSON, civil dates, instants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brixel/calendar/iso_instant.hpp"
#include "brixel/calendar/local_date_time.hpp"
#include "brixel/format/format_de.hpp"
#include "brixel/json/json.hpp"
#include "brixel/text/js_number.hpp"

namespace brixel {
namespace {

TEST(JsNumber, ReadersFollowNumberParseIntParseFloat) {
  struct Case {
    const char* text;
    double number, leadingInt, leadingFloat;  // NaN written as -999
  };
  const Case cases[] = {
      {"42", 42, 42, 42},       {" 7 ", 7, 7, 7},         {"", 0, -999, -999},
      {"30 min", -999, 30, 30}, {"30.6", 30.6, 30, 30.6}, {"-5x", -999, -5, -5},
      {"abc", -999, -999, -999}, {".5", 0.5, -999, 0.5},  {"1e3", 1000, 1, 1000},
      {"+8", 8, 8, 8},          {"1.2.3", -999, 1, 1.2},  {"\xC2\xA0" "9", 9, 9, 9},
  };
  auto same = [](double got, double want) { return want == -999 ? std::isnan(got) : got == want; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(same(text::readNumber(c.text), c.number));
    EXPECT_TRUE(same(text::readLeadingInt(c.text), c.leadingInt));
    EXPECT_TRUE(same(text::readLeadingFloat(c.text), c.leadingFloat));
  }
}

TEST(JsNumber, RoundingAndFixed) {
  EXPECT_EQ(text::roundHalfUp(2.5), 3);
  EXPECT_EQ(text::roundHalfUp(-2.5), -2);
  EXPECT_EQ(text::roundHalfUp(0.49999999999999994), 0);
  EXPECT_EQ(text::toFixed(0.125, 2), "0.13");   // exact tie goes up
  EXPECT_EQ(text::toFixed(1.005, 2), "1.00");   // binary value lies below the tie
  EXPECT_EQ(text::toFixed(9.995, 2), "9.99");
  EXPECT_EQ(text::toFixed(99.96, 1), "100.0");
  EXPECT_EQ(text::toFixed(-0.001, 2), "0.00");
}

TEST(FormatDe, NumbersWithoutTrailingZeros) {
  struct Case {
    double value;
    int maxDecimals;
    const char* text;
  } cases[] = {
      {1234.5, 3, "1.234,5"},   {2.0, 3, "2"},          {0.30000000000000004, 3, "0,3"},
      {-1234567.125, 3, "-1.234.567,125"}, {-0.0004, 3, "0"}, {0.0005, 3, "0,001"},
      {2.96, 1, "3"},           {999.96, 1, "1.000"},   {std::nan(""), 2, "NaN"},
      {-INFINITY, 2, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(format::formatNumberDE(c.value, c.maxDecimals), c.text) << c.value;
}

TEST(Json, ReadsValuesAndRejectsMalformedText) {
  auto v = json::parse(R"( {"a": [1, -2.5e1, true, null], "s": "x\"\u00e4\ud83d\ude00", "a": {}} )");
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->find("a")->isObject());  // last duplicate wins
  EXPECT_EQ(v->find("s")->string, "x\"\xC3\xA4\xF0\x9F\x98\x80");
  EXPECT_EQ(json::parse("[1,-2.5e1]")->items[1].number, -25);

  const char* bad[] = {"", "{", "[1,]", "{\"a\" 1}", "01", "1.", "tru", "\"\\x\"", "[1] 2", "{'a':1}", "\"a\nb\""};
  for (const char* b : bad) EXPECT_FALSE(json::parse(b)) << b;

  std::string deep(65, '['), close(65, ']');
  EXPECT_FALSE(json::parse(deep + close));
  EXPECT_TRUE(json::parse(std::string(64, '[') + std::string(64, ']')));
}

TEST(CivilDate, RoundTripsAndWeekdaysOverFourCenturies) {
  int prevWeekday = calendar::weekday(calendar::makeDate(1899, 12, 31));
  for (std::int64_t d = calendar::daysFromCivil(1900, 1, 1); d <= calendar::daysFromCivil(2300, 12, 31); ++d) {
    calendar::LocalDateTime t = calendar::civilFromDays(d);
    ASSERT_EQ(calendar::daysFromCivil(t.year, t.month, t.day), d);
    ASSERT_LE(t.day, calendar::daysInMonth(t.year, t.month));
    int w = calendar::weekday(t);
    ASSERT_EQ(w, (prevWeekday + 1) % 7);
    prevWeekday = w;
  }
  EXPECT_EQ(calendar::weekday(calendar::makeDate(2026, 1, 5)), 1);
}

TEST(CivilDate, FieldsRollOverLikeADateConstructor) {
  struct Case {
    calendar::LocalDateTime in, out;
  };
  const Case cases[] = {
      {{2026, 13, 1, 0, 0, 0, 0}, {2027, 1, 1, 0, 0, 0, 0}},
      {{2026, 3, 0, 0, 0, 0, 0}, {2026, 2, 28, 0, 0, 0, 0}},
      {{2024, 0, 31, 0, 0, 0, 0}, {2023, 12, 31, 0, 0, 0, 0}},
      {{2026, 12, 31, 23, 59, 59, 1000}, {2027, 1, 1, 0, 0, 0, 0}},
      {{2026, 1, 1, -1, 0, 0, 0}, {2025, 12, 31, 23, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(calendar::normalize(c.in), c.out);
  EXPECT_EQ(calendar::addDays(calendar::makeDate(2024, 2, 28), 1), calendar::makeDate(2024, 2, 29));
  EXPECT_FALSE(calendar::parseDateStr("2025-02-29"));
  EXPECT_FALSE(calendar::parseDateStr("2026-1-05"));
  EXPECT_TRUE(calendar::parseDateStr("2000-02-29"));
}

TEST(IsoInstant, ReadsOffsetsAndRejectsGarbage) {
  const std::int64_t base = 1767600000000;  // 2026-01-05T08:00:00Z
  EXPECT_EQ(calendar::parseIsoInstantMs("2026-01-05T08:00:00.000Z"), base);
  EXPECT_EQ(calendar::parseIsoInstantMs("2026-01-05T10:00:00+02:00"), base);
  EXPECT_EQ(calendar::parseIsoInstantMs("2026-01-05T07:30-0030"), base);
  EXPECT_EQ(calendar::parseIsoInstantMs("2026-01-05T08:00:00.5Z"), base + 500);
  EXPECT_EQ(calendar::parseIsoInstantMs("2026-01-05"), base - 8 * 3600000);
  for (const char* bad : {"", "heute", "2026-01-05T8:00Z", "2026-01-05T08:00:00Zx", "2026-13-05T08:00Z"}) {
    EXPECT_FALSE(calendar::parseIsoInstantMs(bad)) << bad;
  }
}

}  // namespace
}  // namespace brixel
