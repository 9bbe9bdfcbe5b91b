// The trash's rules and texts (shared table with the WASM tests).
#include <algorithm>

#include "brixel/trash/trash.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace trash;

// Looks up one named group in the trash table.
const json::Value& cases(std::string_view name) { return testing::group(testing::caseTable("trash_cases.json"), name); }

// A row of the table back as JSON text (string members only, as the names read them).
std::string rowJson(const json::Value& row) {
  // Keys and items are paired by index. Values are inserted without escaping, so table rows must
  // hold plain text. An empty row yields "{}".
  std::string out = "{";
  for (std::size_t i = 0; i < row.items.size(); ++i)
    out += (i ? ",\"" : "\"") + row.keys[i] + "\":\"" + row.items[i].string + "\"";
  return out + "}";
}

TEST(Trash, DaysRemaining) {
  for (const auto& c : cases("daysRemaining").items) {
    // Casting before multiplying keeps the product in 64 bits. For example, 48 hours becomes
    // 172800000 ms.
    auto elapsed = static_cast<std::int64_t>(c.find("hours")->number) * 3600 * 1000;
    EXPECT_EQ(trashDaysRemaining(elapsed), c.find("days")->number) << c.find("name")->string;
  }
}

TEST(Trash, TypesOwnersAndVisibility) {
  for (const auto& c : cases("types").items) {
    // Each row is [type, label, icon, filter].
    EXPECT_EQ(trashTypeLabel(c.items[0].string), c.items[1].string);
    EXPECT_EQ(trashTypeIcon(c.items[0].string), c.items[2].string);
    EXPECT_EQ(getTrashFilter(c.items[0].string), c.items[3].string);
  }
  for (const auto& c : cases("owner").items) EXPECT_EQ(trashOwnerColumn(c.items[0].string), c.items[1].string);
  for (const auto& c : cases("seesAll").items) EXPECT_EQ(trashSeesAll(c.items[0].string), c.items[1].boolean);
  // Every type's group is a filter chip.
  for (const auto& type : TRASH_TYPES)
    EXPECT_TRUE(std::ranges::any_of(TRASH_GROUPS, [&](const TrashGroup& g) { return g.key == type.group; }))
        << type.type;
}

TEST(Trash, NamesSubtitlesAndCuts) {
  for (const auto& c : cases("names").items)
    EXPECT_EQ(trashItemName(c.find("type")->string, rowJson(*c.find("row")), c.find("person")->string),
              c.find("text")->string)
        << c.find("name")->string;
  for (const auto& c : cases("subtitles").items)
    EXPECT_EQ(trashItemSubtitle(c.items[0].string, rowJson(c.items[1])), c.items[2].string);
  for (const auto& c : cases("cut").items) EXPECT_EQ(cutName(c.items[0].string), c.items[1].string);
}

TEST(Trash, RowTexts) {
  const json::Value& rows = cases("rowTexts");
  for (const auto& c : rows.find("deletedOn")->items)
    EXPECT_EQ(deletedOnText(testing::dateArg(c.items[0])), c.items[1].string);
  for (const auto& c : rows.find("daysLeft")->items) {
    // The day count is truncated to int. The same value drives both the text and the urgency flag.
    int days = static_cast<int>(c.items[0].number);
    EXPECT_EQ(daysLeftText(days), c.items[1].string);
    EXPECT_EQ(daysLeftUrgent(days), c.items[2].boolean);
  }
  for (const auto& c : rows.find("count")->items)
    EXPECT_EQ(entryCountText(static_cast<std::size_t>(c.items[0].number)), c.items[1].string);
}

TEST(Trash, Questions) {
  for (const auto& c : cases("questions").items) {
    const std::string& kind = c.find("kind")->string;
    // Any kind other than "restore" or "delete" falls through to the empty-trash question.
    Question q = kind == "restore"  ? restoreQuestion(c.find("type")->string, c.find("name")->string)
                 : kind == "delete" ? deleteQuestion(c.find("name")->string)
                                    : emptyQuestion();
    EXPECT_EQ(q.title, c.find("title")->string);
    EXPECT_EQ(q.message, c.find("message")->string);
    EXPECT_EQ(q.cancel, c.find("cancel")->string);
    EXPECT_EQ(q.confirm, c.find("confirm")->string);
  }
}

}  // namespace
}  // namespace brixel
