// The activity feed's texts, times and day groups (shared table with the WASM tests).
#include "brixel/activity/activity.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace activity;

const json::Value& cases(std::string_view name) { return testing::group(testing::caseTable("activity_cases.json"), name); }

// The metadata object back as JSON text, the way the app hands it over.
std::string jsonText(const json::Value& v) {
  switch (v.kind) {
    case json::Value::Kind::String: return "\"" + v.string + "\"";
    case json::Value::Kind::Number: {
      std::ostringstream out;
      out << v.number;
      return out.str();
    }
    case json::Value::Kind::Array: {
      std::string out = "[";
      for (std::size_t i = 0; i < v.items.size(); ++i) out += (i ? "," : "") + jsonText(v.items[i]);
      return out + "]";
    }
    case json::Value::Kind::Object: {
      std::string out = "{";
      for (std::size_t i = 0; i < v.items.size(); ++i)
        out += (i ? ",\"" : "\"") + v.keys[i] + "\":" + jsonText(v.items[i]);
      return out + "}";
    }
    case json::Value::Kind::Bool: return v.boolean ? "true" : "false";
    default: return "null";
  }
}

TEST(Activity, FormatActivityTable) {
  ASSERT_FALSE(cases("formatActivity").items.empty());
  for (const auto& c : cases("formatActivity").items) {
    SCOPED_TRACE(c.find("name")->string);
    ActivityText out = formatActivity({c.find("event")->string, c.find("project")->string, jsonText(*c.find("meta"))});
    EXPECT_EQ(out.text, c.find("text")->string);
    EXPECT_EQ(out.detail, c.find("detail")->string);
  }
}

TEST(Activity, EventIcons) {
  for (const auto& c : cases("eventIcon").items) {
    EventStyle style = getEventIcon(c.items[0].string);
    EXPECT_EQ(style.icon, c.items[1].string);
    EXPECT_EQ(style.color, c.items[2].string);
  }
}

TEST(Activity, RelativeTimeTable) {
  for (const auto& c : cases("relativeTime").items) {
    auto elapsed = static_cast<std::int64_t>(c.find("minutes")->number * 60000);
    EXPECT_EQ(relativeTime(elapsed, testing::dateArg(*c.find("then"))), c.find("text")->string) << elapsed;
  }
}

TEST(Activity, GroupByDayKeepsListOrder) {
  const json::Value& c = cases("groupByDay");
  std::vector<calendar::LocalDateTime> times;
  for (const auto& t : c.find("times")->items) times.push_back(testing::dateArg(t));
  auto groups = groupByDay(times, testing::dateArg(*c.find("today")));
  const auto& expected = c.find("groups")->items;
  ASSERT_EQ(groups.size(), expected.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g].label, expected[g].find("label")->string);
    std::vector<std::size_t> entries;
    for (const auto& e : expected[g].find("entries")->items) entries.push_back(static_cast<std::size_t>(e.number));
    EXPECT_EQ(groups[g].entries, entries);
  }
}

}  // namespace
}  // namespace brixel
