/*
 * Tests how values are stored and printed. Timestamps become UTC text, uuids become lowercase
 * hyphenated text, and database values are written as JSON according to their column type. The
 * JSON string test checks escaping by parsing the output back with Boost.JSON. The number test
 * checks that only finite numbers are read from JSON and that everything else is refused with
 * 22P02.
 */
#include <gtest/gtest.h>

#include "api/error.hpp"
#include "schema/values.hpp"

namespace brixel::schema {

TEST(StoredValues, TimestampsBecomeUtcInPrintFormat) {
  struct Case {
    const char* input;
    const char* stored;
  };
  // Trailing zeros of a fraction are dropped, offsets are applied across day and year boundaries,
  // and missing time or seconds become zero. Fractions longer than six digits are cut rather than
  // rounded, e.g. .1234567 gives .123456.
  const Case cases[] = {
      {"2026-05-07T10:00:00Z", "2026-05-07T10:00:00+00:00"},
      {"2026-05-07T10:00:00.120Z", "2026-05-07T10:00:00.12+00:00"},
      {"2026-05-07T12:30:00+02:00", "2026-05-07T10:30:00+00:00"},
      {"2026-01-01T00:30:00+01:00", "2025-12-31T23:30:00+00:00"},
      {"2026-05-07 10:00", "2026-05-07T10:00:00+00:00"},
      {"2026-05-07", "2026-05-07T00:00:00+00:00"},
      {"2026-05-07T10:00:00.1234567Z", "2026-05-07T10:00:00.123456+00:00"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(normalize_timestamp(c.input, out)) << c.input;
    EXPECT_EQ(out, c.stored) << c.input;
  }
  // Refused inputs are an empty string, month 13, a day the month lacks, hour 25, a word, and an
  // unknown zone letter.
  for (const char* bad : {"", "2026-13-01", "2026-02-30T00:00:00Z", "2026-05-07T25:00", "gestern", "2026-05-07T10:00:00X"}) {
    std::string out;
    EXPECT_FALSE(normalize_timestamp(bad, out)) << bad;
  }
}

// Stored text is compared as plain strings, so the stored format must still sort by time: no
// fraction sorts before .5, and .5 before .55.
TEST(StoredValues, StoredTextOrderIsTimeOrder) {
  std::string a, b, c;
  normalize_timestamp("2026-05-07T10:00:00Z", a);
  normalize_timestamp("2026-05-07T10:00:00.5Z", b);
  normalize_timestamp("2026-05-07T10:00:00.55Z", c);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

TEST(StoredValues, UuidsAreCanonical) {
  std::string out;
  EXPECT_TRUE(normalize_uuid("A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11", out));
  EXPECT_EQ(out, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11");
  // Braces and a missing hyphen grouping are accepted on input; both inputs come out as the same
  // lowercase hyphenated form.
  EXPECT_TRUE(normalize_uuid("{a0eebc999c0b4ef8bb6d6bb9bd380a11}", out));
  EXPECT_EQ(out, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11");
  // The refused inputs are: too short, one hex digit short, a non-hex digit, and hyphens in the
  // wrong places.
  for (const char* bad : {"abc", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a1", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a1g", "a0eebc999-c0b-4ef8-bb6d-6bb9bd380a11"})
    EXPECT_FALSE(normalize_uuid(bad, out)) << bad;
}

TEST(StoredValues, JsonOutputByColumnType) {
  std::string out;
  append_json(out, schema::Type::boolean, db::Value{std::int64_t{1}});
  out += ',';
  append_json(out, schema::Type::number, db::Value{10.0});
  out += ',';
  append_json(out, schema::Type::number, db::Value{0.1});
  out += ',';
  append_json(out, schema::Type::json, db::Value{std::string(R"({"a":[1]})")});
  out += ',';
  append_json(out, schema::Type::text, db::Value{std::string("Zeile\n\"zwei\"\x01")});
  out += ',';
  append_json(out, schema::Type::date, db::Value{db::Null{}});
  EXPECT_EQ(out, R"(true,10,0.1,{"a":[1]},"Zeile\n\"zwei\"\u0001",null)");
}

TEST(StoredValues, JsonStringsEscapeEveryCharacterWhereverItSits) {
  // Each character that must be escaped (and a few that must not), at every offset of strings
  // longer and shorter than a machine word: the JSON reads back as the original text.
  const std::string specials[] = {"\"", "\\", "\n", "\r", "\t", std::string(1, '\0'), "\x01", "\x1f",
                                  " ", "\x7f", "\xc3\xa9", "\xe2\x82\xac"};
  // Lengths up to 19 cover strings shorter and longer than a machine word, and every offset puts
  // the special character at each position, including first and last.
  for (const auto& special : specials)
    for (std::size_t length = 0; length <= 19; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        std::string text = std::string(at, 'a') + special + std::string(length - at, 'b');
        std::string out;
        append_json_string(out, text);
        boost::system::error_code error;
        auto parsed = boost::json::parse(out, error);
        ASSERT_FALSE(error) << out;
        EXPECT_EQ(parsed.as_string(), text) << out;
        // No byte below 0x20 may appear raw in the output, so NUL and the other control characters
        // must be escaped.
        for (char c : out) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << out;
      }
}

TEST(StoredValues, IntegersGivenAsDigitsAreWrittenAsGiven) {
  // The Cell carries the integer 42 as well as its digits "42". An integer column prints the
  // digits, a text column quotes them, a Cell without digits prints its number, and a boolean
  // column prints true.
  db::Cell digits{db::Cell::Kind::integer, 42, 0, "42"};
  db::Cell number{db::Cell::Kind::integer, -7, 0, {}};
  std::string out;
  append_json(out, schema::Type::integer, digits);
  out += ',';
  append_json(out, schema::Type::text, digits);
  out += ',';
  append_json(out, schema::Type::integer, number);
  out += ',';
  append_json(out, schema::Type::boolean, digits);
  EXPECT_EQ(out, R"(42,"42",-7,true)");
}

TEST(StoredValues, NumbersAreFiniteOrRefused) {
  Column number = col("area_m2", Type::number);
  EXPECT_EQ(value_from_json(number, boost::json::parse("12.5")), db::Value{12.5});
  EXPECT_EQ(value_from_json(number, boost::json::parse(R"("7")")), db::Value{7.0});
  // NaN and infinities in several spellings, non-numeric text, an empty string and a literal
  // beyond double range must all be refused with 22P02.
  for (const char* bad : {R"("NaN")", R"("nan")", R"("-Infinity")", R"("inf")", R"("abc")", R"("")", "1e999"}) {
    try {
      value_from_json(number, boost::json::parse(bad));
      ADD_FAILURE() << bad << " was stored";
    } catch (const api::ApiException& error) {
      EXPECT_EQ(error.error.code, "22P02") << bad;
    }
  }
}

}  // namespace brixel::schema
