// Runs the shared password case table against the native build.
#include "brixel/accounts/password_deadline.hpp"
#include "brixel/accounts/password_policy.hpp"
#include "brixel/accounts/second_factor.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

TEST(PasswordPolicy, CaseTable) {
  const json::Value& cases = testing::group(testing::caseTable("password_cases.json"), "pruefePasswort");
  ASSERT_FALSE(cases.items.empty());
  for (const auto& c : cases.items) {
    const std::string& password = c.find("args")->items[0].string;
    const auto& expect = c.find("expect")->items;
    SCOPED_TRACE(password);
    auto result = accounts::pruefePasswort(password);
    EXPECT_EQ(result.fehlertext, expect[0].string);
    EXPECT_EQ(result.erfuellt, expect[0].string.empty());
    ASSERT_EQ(result.anforderungen.size(), 4u);
    const char* ids[] = {"laenge", "klein", "gross", "ziffer"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(result.anforderungen[i].id, ids[i]);
      EXPECT_EQ(result.anforderungen[i].erfuellt, expect[i + 1].boolean);
    }
  }
}

const json::Value& cases(std::string_view name) {
  const json::Value& g = testing::group(testing::caseTable("password_cases.json"), name);
  EXPECT_FALSE(g.items.empty()) << name;
  return g;
}

TEST(PasswordPolicy, RuleCountLine) {
  for (const auto& c : cases("passwortRegelStand").items) {
    const std::string& password = c.find("args")->items[0].string;
    EXPECT_EQ(accounts::passwortRegelStand(accounts::pruefePasswort(password)), c.find("expect")->string) << password;
  }
}

TEST(PasswordDeadline, CaseTable) {
  for (const auto& c : cases("passwortFrist").items) {
    const auto& args = c.find("args")->items;
    const auto& expect = c.find("expect")->items;
    SCOPED_TRACE(args[1].string);
    std::optional<calendar::LocalDateTime> since;
    if (args[0].isString()) since = testing::dateArg(args[0]);
    auto frist = accounts::passwortFrist(since, testing::dateArg(args[1]));
    EXPECT_EQ(frist.schwach, expect[0].boolean);
    EXPECT_EQ(frist.tageUebrig, testing::intOf(expect[1]));
    EXPECT_EQ(frist.abgelaufen, expect[2].boolean);
    EXPECT_EQ(frist.termin, expect[3].string);
    EXPECT_EQ(accounts::passwortFristText(frist), expect[4].string);
    EXPECT_EQ(accounts::passwortFristDringend(frist), expect[5].boolean);
  }
}

TEST(SecondFactor, WayNames) {
  for (const auto& c : cases("mfaWegName").items) {
    const auto& args = c.find("args")->items;
    std::vector<std::string> taken;
    for (const auto& n : args[1].items) taken.push_back(n.string);
    EXPECT_EQ(accounts::mfaWegName(args[0].string, taken), c.find("expect")->string) << args[0].string;
  }
  for (const auto& c : cases("zweiFaktorText").items)
    EXPECT_EQ(accounts::zweiFaktorText(testing::intOf(c.find("args")->items[0])), c.find("expect")->string);
}

TEST(SecondFactor, CodeCleaning) {
  for (const auto& c : cases("nurZiffern").items) {
    const auto& args = c.find("args")->items;
    EXPECT_EQ(accounts::nurZiffern(args[0].string, static_cast<std::size_t>(testing::intOf(args[1]))),
              c.find("expect")->string)
        << args[0].string;
  }
  for (const auto& c : cases("bereinigeWiederherstellungscode").items) {
    const std::string& code = c.find("args")->items[0].string;
    EXPECT_EQ(accounts::bereinigeWiederherstellungscode(code), c.find("expect")->string) << code;
  }
}

}  // namespace
}  // namespace brixel
