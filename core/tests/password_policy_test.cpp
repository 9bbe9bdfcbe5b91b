// Runs the shared password case table against the native build.
#include "brixel/accounts/password_policy.hpp"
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

}  // namespace
}  // namespace brixel
