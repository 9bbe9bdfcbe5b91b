// Project hub rules (shared table with the WASM tests): tab gates, the list's filter, sort,
// groups, kanban and summary, and the dialog texts.
#include "brixel/projecthub/hub_list.hpp"
#include "brixel/projecthub/hub_texts.hpp"
#include "brixel/projecthub/tabs.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace projecthub;

const json::Value& cases(std::string_view name) {
  return testing::group(testing::caseTable("projecthub_cases.json"), name);
}

std::vector<std::string> strings(const json::Value& list) {
  std::vector<std::string> out;
  for (const auto& item : list.items) out.push_back(item.string);
  return out;
}

std::optional<std::string> textOrNull(const json::Value& v) {
  return v.isNull() ? std::nullopt : std::optional<std::string>(v.string);
}

// The shared fixture with the case's filter (and optional pins and material need) laid over it.
HubEingabe eingabe(const json::Value& c) {
  HubEingabe in = hubEingabeAusJson(cases("liste").find("basis") ? *cases("liste").find("basis") : json::Value{});
  json::Value wrapper;
  wrapper.kind = json::Value::Kind::Object;
  if (const json::Value* f = c.find("filter")) {
    wrapper.keys.emplace_back("filter");
    wrapper.items.push_back(*f);
  }
  in.filter = hubEingabeAusJson(wrapper).filter;
  if (const json::Value* admin = c.find("isAdmin")) in.filter.isAdmin = admin->boolean;
  if (const json::Value* pins = c.find("pinnedIds")) in.pinnedIds = strings(*pins);
  if (const json::Value* bedarf = c.find("bedarfIds")) in.bedarfIds = strings(*bedarf);
  return in;
}

TEST(ProjectHub, TabsFollowModulesRolesFinanceRightAndConfiguration) {
  for (const auto& c : cases("tabs").items) {
    SCOPED_TRACE(c.find("name")->string);
    std::vector<TabWahl> konfig;
    for (const auto& w : c.find("konfig")->items) konfig.push_back({w.find("key")->string, w.find("visible")->boolean});
    TabNutzer nutzer{{c.find("role")->string, c.find("superadmin")->boolean}, c.find("polier")->string,
                     c.find("modules")->string};
    std::vector<std::string> keys;
    for (const auto& t : sichtbareTabs(c.find("katalog")->string, nutzer, konfig)) keys.emplace_back(t.key);
    EXPECT_EQ(keys, strings(*c.find("keys")));
  }
}

TEST(ProjectHub, ListFiltersSortsGroupsAndSplitsIntoKanban) {
  for (const auto& c : cases("liste").find("faelle")->items) {
    SCOPED_TRACE(c.find("name")->string);
    HubListe l = hubListe(eingabe(c));
    EXPECT_EQ(l.ids, strings(*c.find("ids")));
    if (const json::Value* counts = c.find("counts")) {
      for (const auto& [status, n] : l.statusCounts) EXPECT_EQ(n, testing::intOf(*counts->find(status))) << status;
    }
    if (const json::Value* kanban = c.find("kanban")) {
      for (const auto& spalte : l.kanban) EXPECT_EQ(spalte.ids, strings(*kanban->find(spalte.status))) << spalte.status;
    }
    if (const json::Value* groups = c.find("groups")) {
      ASSERT_EQ(l.groups.size(), groups->items.size());
      for (std::size_t i = 0; i < l.groups.size(); ++i) {
        const auto& g = groups->items[i].items;
        EXPECT_EQ(l.groups[i].key, g[0].string);
        EXPECT_EQ(l.groups[i].label, g[1].string);
        EXPECT_EQ(l.groups[i].ids, strings(g[2]));
      }
    } else {
      EXPECT_TRUE(l.groups.empty());
    }
    if (const json::Value* summary = c.find("summary")) {
      EXPECT_EQ(l.summary, summary->string);
    }
    if (const json::Value* general = c.find("showGeneral")) {
      EXPECT_EQ(l.showGeneral, general->boolean);
    }
  }
  for (const auto& c : cases("liste").find("summary")->items) {
    SCOPED_TRACE(c.find("name")->string);
    EXPECT_EQ(hubListe(eingabe(c)).summary, c.find("summary")->string);
  }
}

TEST(ProjectHub, GermanOrderPriorityAndStatusTargets) {
  for (const auto& c : cases("vergleich").items) {
    SCOPED_TRACE(c.items[0].string + " / " + c.items[1].string);
    EXPECT_EQ(vergleicheDeutsch(c.items[0].string, c.items[1].string), testing::intOf(c.items[2]));
    EXPECT_EQ(vergleicheDeutsch(c.items[1].string, c.items[0].string), -testing::intOf(c.items[2]));
  }
  for (const auto& c : cases("prioritaet").items) {
    EXPECT_EQ(prioritaetsRang(strings(c.items[0])), testing::intOf(c.items[1]));
  }
  for (const auto& c : cases("kanbanZiele").items) {
    EXPECT_EQ(kanbanZiele(c.items[0].string, c.items[1].boolean), strings(c.items[2])) << c.items[0].string;
  }
  for (const auto& c : cases("bearbeitbar").items) {
    EXPECT_EQ(bearbeitbareStatus(c.items[0].string), strings(c.items[1])) << c.items[0].string;
  }
}

TEST(ProjectHub, DialogTexts) {
  using Text = std::string (*)(std::string_view);
  const std::pair<const char*, Text> einfach[] = {{"duplikatName", duplikatName},
                                                  {"duplikatText", duplikatText},
                                                  {"vorlageBeschreibung", vorlageBeschreibung},
                                                  {"vorlageGespeichert", vorlageGespeichertText},
                                                  {"initialen", initialen}};
  for (const auto& [group, fn] : einfach) {
    for (const auto& c : cases(group).items) {
      EXPECT_EQ(fn(c.items[0].string), c.items[1].string) << group;
    }
  }
  for (const auto& c : cases("kontaktAdresse").items) {
    EXPECT_EQ(kontaktAdresse(c.items[0].string, c.items[1].string, c.items[2].string), c.items[3].string);
  }
  for (const auto& c : cases("bulk").items) {
    auto m = bulkErgebnis(c.items[0].boolean, testing::intOf(c.items[1]), strings(c.items[2]));
    EXPECT_EQ(m ? std::optional(m->title) : std::nullopt, textOrNull(c.items[3]));
    EXPECT_EQ(m ? std::optional(m->text) : std::nullopt, textOrNull(c.items[4]));
  }
  for (const auto& c : cases("flaeche").items) {
    Flaeche f = flaecheLesen(c.items[0].string);
    SCOPED_TRACE(c.items[0].string);
    EXPECT_EQ(f.value, c.items[1].isNull() ? std::nullopt : std::optional(c.items[1].number));
    EXPECT_EQ(f.error, textOrNull(c.items[2]));
  }
  for (const auto& c : cases("sollStunden").items) {
    EXPECT_EQ(sollStundenLesen(c.items[0].string), c.items[1].isNull() ? std::nullopt : std::optional(c.items[1].number))
        << c.items[0].string;
  }
}

}  // namespace
}  // namespace brixel
