// Hours rules (shared table with the WASM tests): project proposals, the form rules, the
// change-log fields, trend warnings and the crew summary.
#include "brixel/hours/change_diff.hpp"
#include "brixel/hours/crew_summary.hpp"
#include "brixel/hours/form_rules.hpp"
#include "brixel/hours/project_match.hpp"
#include "brixel/hours/trend_warnings.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace hours;
using testing::intOf;

const json::Value& cases(std::string_view name) { return testing::group(testing::caseTable("hours_cases.json"), name); }

std::optional<std::string> textOrNull(const json::Value& v) {
  return v.isNull() ? std::nullopt : std::optional<std::string>(v.string);
}

std::string field(const json::Value& object, std::string_view key) {
  const json::Value* v = object.find(key);
  return v ? v->string : std::string();
}

std::vector<FormEntry> formEntries(const json::Value& list) {
  std::vector<FormEntry> out;
  for (const auto& e : list.items)
    out.push_back({e.items[0].string, e.items[1].string, e.items.size() > 2 ? e.items[2].string : "",
                   e.items.size() > 3 ? e.items[3].string : ""});
  return out;
}

TEST(HoursCases, ProjectProposal) {
  for (const auto& c : cases("projektVorschlag").items) {
    std::vector<ProjectCandidate> projects;
    for (const auto& p : c.find("projects")->items) projects.push_back({p.items[0].string, p.items[1].string});
    const json::Value* threshold = c.find("threshold");
    auto match = findBestProjectMatch(c.find("text")->string, projects,
                                      threshold ? threshold->number : DEFAULT_MATCH_THRESHOLD);
    const json::Value& expected = *c.find("match");
    SCOPED_TRACE(field(c, "name"));
    ASSERT_EQ(match.has_value(), !expected.isNull());
    if (!match) continue;
    EXPECT_EQ(match->projectId, expected.items[0].string);
    EXPECT_NEAR(match->score, expected.items[1].number, 1e-9);
  }
  for (const auto& c : cases("levenshtein").items)
    EXPECT_EQ(levenshtein(c.items[0].string, c.items[1].string), static_cast<std::size_t>(intOf(c.items[2])))
        << c.items[0].string;
}

TEST(HoursCases, FormRules) {
  for (const auto& c : cases("naechsteZeiten").items) {
    auto next = naechsteZeiten(c.items[0].string, c.items[1].string, c.items[2].string, intOf(c.items[3]));
    EXPECT_EQ(next.from, c.items[4].string) << c.items[0].string;
    EXPECT_EQ(next.to, c.items[5].string) << c.items[0].string;
    EXPECT_EQ(next.pauseMin, intOf(c.items[6])) << c.items[0].string;
  }
  for (const auto& c : cases("hinweise").items) {
    std::vector<std::string> expected;
    for (const auto& h : c.items[3].items) expected.push_back(h.string);
    EXPECT_EQ(eintragHinweise(c.items[0].string, c.items[1].string, c.items[2].string), expected) << c.items[0].string;
  }
  for (const auto& c : cases("eintragFehler").items)
    EXPECT_EQ(eintragFehler(c.items[0].string, c.items[1].string, intOf(c.items[2])), textOrNull(c.items[3]))
        << c.items[0].string << "–" << c.items[1].string;
  for (const auto& c : cases("luecken").items)
    EXPECT_EQ(lueckenText(formEntries(*c.find("entries"))), textOrNull(*c.find("text")));
  for (const auto& c : cases("duplikat").items)
    EXPECT_EQ(duplikatText(formEntries(*c.find("entries")), formEntries(*c.find("live"))), textOrNull(*c.find("text")));
  for (const auto& c : cases("tagessumme").items)
    EXPECT_EQ(tagessummeWarnung(intOf(c.items[0])), textOrNull(c.items[1]));
}

EntryFields entryFields(const json::Value& basis, const json::Value& changes) {
  auto pick = [&](std::string_view key) { return changes.find(key) ? changes.find(key) : basis.find(key); };
  return {pick("from")->string,       pick("to")->string,   intOf(*pick("pauseMin")),
          pick("site")->string,       pick("note")->string, pick("taetigkeit")->string,
          pick("categoryId")->string, pick("userId")->string};
}

TEST(HoursCases, ChangeFields) {
  const json::Value& basis = testing::group(testing::caseTable("hours_cases.json"), "aenderungBasis");
  for (const auto& c : cases("aenderungen").items) {
    SCOPED_TRACE(field(c, "name"));
    // Each side is the basis with its own fields changed.
    EntryFields before = entryFields(basis, *c.find("before"));
    EntryFields after = entryFields(basis, *c.find("after"));
    auto changes = aenderungsFelder(before, after);
    EXPECT_EQ(aenderungsJson(changes, false), field(c, "old"));
    EXPECT_EQ(aenderungsJson(changes, true), field(c, "new"));
  }
}

TEST(HoursCases, TrendWarnings) {
  for (const auto& c : cases("trendStufe").items)
    EXPECT_EQ(trendStufe(c.items[0].number, c.items[1].number, c.items[2].number), textOrNull(c.items[3]))
        << c.items[0].number;
  for (const auto& c : cases("budgetProzent").items)
    EXPECT_EQ(budgetProzent(c.items[0].number, c.items[1].number), intOf(c.items[2])) << c.items[0].number;
  for (const auto& c : cases("ueberstunden").items)
    EXPECT_DOUBLE_EQ(ueberstunden(intOf(c.items[0]), intOf(c.items[1])), c.items[2].number) << c.items[0].number;
  for (const auto& c : cases("budgetText").items)
    EXPECT_EQ(budgetText(c.items[0].string, intOf(c.items[1])), c.items[2].string);
  for (const auto& c : cases("ueberstundenText").items)
    EXPECT_EQ(ueberstundenText(c.items[0].string, c.items[1].number), c.items[2].string);
}

TEST(HoursCases, CrewSummary) {
  for (const auto& c : cases("kolonne").items) {
    SCOPED_TRACE(field(c, "name"));
    std::vector<std::string> users;
    for (const auto& u : c.find("users")->items) users.push_back(u.string);
    std::map<std::string, CrewOverride> overrides;
    const json::Value& o = *c.find("overrides");
    for (std::size_t i = 0; i < o.keys.size(); ++i)
      overrides[o.keys[i]] = {field(o.items[i], "from"), field(o.items[i], "to"), field(o.items[i], "pause")};
    auto summary = calculateSummary(field(c, "from"), field(c, "to"), field(c, "pause"), users, overrides);
    EXPECT_EQ(summary.perPersonMin, intOf(*c.find("perPerson")));
    EXPECT_EQ(summary.totalMin, intOf(*c.find("total")));
    EXPECT_EQ(kolonnenZeile(summary, static_cast<int>(users.size())), field(c, "line"));
  }
}

}  // namespace
}  // namespace brixel
