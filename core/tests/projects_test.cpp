// Project rules (shared table with the WASM tests): list differences, labels, the status rule,
// sizes, template and wood texts.
#include "brixel/projects/item_ids.hpp"
#include "brixel/projects/labels.hpp"
#include "brixel/projects/list_diff.hpp"
#include "brixel/projects/status_rule.hpp"
#include "brixel/projects/templates.hpp"
#include "brixel/projects/wood.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace projects;

const json::Value& cases(std::string_view name) { return testing::group(testing::caseTable("project_cases.json"), name); }

bool same(const json::Value& a, const json::Value& b) {
  if (a.kind != b.kind || a.boolean != b.boolean || a.number != b.number || a.string != b.string ||
      a.keys != b.keys || a.items.size() != b.items.size())
    return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (!same(a.items[i], b.items[i])) return false;
  return true;
}

// `item` with `field` set to `value`, or without it when there is no value.
json::Value withField(json::Value item, std::string_view field, const json::Value* value) {
  for (std::size_t i = 0; i < item.keys.size(); ++i)
    if (item.keys[i] == field) {
      item.keys.erase(item.keys.begin() + static_cast<long>(i));
      item.items.erase(item.items.begin() + static_cast<long>(i));
      break;
    }
  if (value) {
    item.keys.emplace_back(field);
    item.items.push_back(*value);
  }
  return item;
}

json::Value listOf(json::Value item) {
  json::Value list;
  list.kind = json::Value::Kind::Array;
  list.items.push_back(std::move(item));
  return list;
}

std::vector<std::string> strings(const json::Value& list) {
  std::vector<std::string> out;
  for (const auto& item : list.items) out.push_back(item.string);
  return out;
}

std::optional<std::string> textOrNull(const json::Value& v) {
  return v.isNull() ? std::nullopt : std::optional<std::string>(v.string);
}

permissions::Flags rights(const json::Value& trueKeys) {
  permissions::Flags out;
  for (const auto& k : trueKeys.items) out.emplace_back(k.string, true);
  return out;
}

std::optional<double> optionalNumber(const json::Value& v) {
  return v.isNumber() ? std::optional<double>(v.number) : std::nullopt;
}

TEST(Projects, DiffComparesTheFieldsOfEachKind) {
  const json::Value& basis = cases("diffBasis");
  for (const auto& c : cases("diffFelder").items) {
    const std::string& kind = c.find("kind")->string;
    const std::string& field = c.find("field")->string;
    SCOPED_TRACE(kind + "." + field);
    const json::Value& base = *basis.find(kind);
    json::Value previous = listOf(withField(base, field, c.find("before")));
    json::Value next = listOf(withField(base, field, c.find("after")));
    auto diff = berechneDiff(kind, previous, next);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->upsert.size(), c.find("changed")->boolean ? 1u : 0u);
    EXPECT_TRUE(diff->remove.empty());
  }
}

TEST(Projects, DiffOfWholeLists) {
  for (const auto& c : cases("diffListen").items) {
    SCOPED_TRACE(c.find("name")->string);
    const json::Value& next = *c.find("next");
    auto diff = berechneDiff(c.find("kind")->string, *c.find("previous"), next);
    ASSERT_TRUE(diff);
    std::vector<std::string> ids;
    for (const auto& item : diff->upsert) {
      ids.push_back(item.find("id")->string);
      bool given = false;
      for (const auto& n : next.items) given = given || same(n, item);
      EXPECT_TRUE(given) << "changed on the way: " << ids.back();
    }
    EXPECT_EQ(ids, strings(*c.find("upsert")));
    EXPECT_EQ(diff->remove, strings(*c.find("remove")));
  }
  EXPECT_FALSE(berechneDiff("hints", json::Value{}, json::Value{}));
}

TEST(Projects, ItemIds) {
  const json::Value& ids = cases("ids");
  for (const auto& c : ids.find("uuid")->items) EXPECT_EQ(isUuid(c.items[0].string), c.items[1].boolean) << c.items[0].string;
  for (const auto& c : ids.find("itemId")->items)
    EXPECT_EQ(generateItemId(static_cast<long long>(c.items[0].number), c.items[1].string), c.items[2].string);
}

TEST(Projects, StatusPhaseAndCategoryLabels) {
  for (const auto& c : cases("status").items) {
    const std::string& s = c.find("status")->string;
    SCOPED_TRACE(s);
    EXPECT_EQ(statusLabel(s), c.find("label")->string);
    EXPECT_EQ(statusListLabel(s), c.find("listLabel")->string);
    EXPECT_EQ(statusColors(s).bg, c.find("bg")->string);
    EXPECT_EQ(statusColors(s).text, c.find("text")->string);
    EXPECT_EQ(statusRank(s), testing::intOf(*c.find("rank")));
  }
  for (const auto& c : cases("phasen").items) {
    EXPECT_EQ(phaseLabel(c.items[0].string), c.items[1].string);
    EXPECT_EQ(phaseColor(c.items[0].string), c.items[2].string);
  }
  for (const auto& c : cases("kategorien").items) EXPECT_EQ(getCategoryColor(c.items[0].string), c.items[1].string);
  auto rows = getDefaultCategories();
  ASSERT_EQ(rows.size(), TEMPLATE_CATEGORIES.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].position, static_cast<int>(i));
    EXPECT_EQ(rows[i].color, getCategoryColor(rows[i].name));
  }
}

TEST(Projects, StatusRule) {
  for (const auto& c : cases("statuswechsel").items) {
    SCOPED_TRACE(c.find("role")->string + " " + c.find("from")->string + " -> " + c.find("to")->string);
    permissions::Actor actor{c.find("role")->string, c.find("superadmin")->boolean};
    EXPECT_EQ(statusWechselFehler(actor, rights(*c.find("rights")), c.find("from")->string, c.find("to")->string,
                                  c.find("system")->boolean),
              textOrNull(*c.find("error")));
  }
  for (const auto& c : cases("anlage").items) {
    SCOPED_TRACE(c.find("role")->string + " " + c.find("status")->string);
    permissions::Actor actor{c.find("role")->string, c.find("superadmin")->boolean};
    EXPECT_EQ(anlageFehler(actor, rights(*c.find("rights")), c.find("status")->string), textOrNull(*c.find("error")));
  }
  for (const auto& c : cases("projektName").items)
    EXPECT_EQ(projektNameFehler(c.items[0].string), textOrNull(c.items[1])) << c.items[0].string;
}

TEST(Projects, SizesAndTemplateTexts) {
  for (const auto& c : cases("formatBytes").items) EXPECT_EQ(formatBytes(c.items[0].number), c.items[1].string);
  for (const auto& c : cases("vorlageTitel").items) EXPECT_EQ(vorlageAnwendenTitel(c.items[0].string), c.items[1].string);
  for (const auto& c : cases("vorlageText").items) {
    const auto& n = c.items[0].items;
    EXPECT_EQ(vorlageAnwendenText(static_cast<long long>(n[0].number), static_cast<long long>(n[1].number),
                                  static_cast<long long>(n[2].number), static_cast<long long>(n[3].number)),
              c.items[1].string);
  }
  for (const auto& c : cases("vorlageFehler").items)
    EXPECT_EQ(vorlageTeilweiseFehler(strings(c.items[0])), textOrNull(c.items[1]));
}

TEST(Projects, WoodTextsAndSums) {
  for (const auto& c : cases("holzMass").items)
    EXPECT_EQ(holzMassText(optionalNumber(c.items[0]), optionalNumber(c.items[1])), c.items[2].string);
  for (const auto& c : cases("holzMenge").items)
    EXPECT_EQ(holzMengeText(c.items[0].number, c.items[1].number), c.items[2].string);
  for (const auto& c : cases("holzSummen").items) {
    SCOPED_TRACE(c.find("name")->string);
    std::vector<HolzPosten> posten;
    for (const auto& i : c.find("items")->items)
      posten.push_back({i.find("baumart")->string, i.find("stueckzahl")->number, i.find("festmeter")->number});
    auto sums = holzSummen(posten);
    const auto& expected = c.find("sums")->items;
    ASSERT_EQ(sums.size(), expected.size());
    for (std::size_t k = 0; k < sums.size(); ++k) {
      EXPECT_EQ(sums[k].baumart, expected[k].find("baumart")->string);
      EXPECT_DOUBLE_EQ(sums[k].festmeter, expected[k].find("festmeter")->number);
      EXPECT_DOUBLE_EQ(sums[k].stueckzahl, expected[k].find("stueckzahl")->number);
    }
  }
}

}  // namespace
}  // namespace brixel
