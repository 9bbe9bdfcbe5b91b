// Effective rights (shared table with the WASM tests), stored-value overlays and member texts.
#include "brixel/permissions/permissions.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace permissions;

std::vector<std::string> trueKeys(const Flags& flags) {
  std::vector<std::string> out;
  for (const auto& [k, v] : flags)
    if (v) out.push_back(k);
  return out;
}

std::vector<std::string> strings(const json::Value* list) {
  std::vector<std::string> out;
  for (const auto& item : list->items) out.push_back(item.string);
  return out;
}

TEST(Permissions, EffectiveRightsTable) {
  const json::Value& cases = testing::group(testing::caseTable("permission_cases.json"), "effektiveRechte");
  ASSERT_FALSE(cases.items.empty());
  const std::string self = "u-self";
  for (const auto& c : cases.items) {
    SCOPED_TRACE(c.find("name")->string);
    Actor actor{c.find("role")->string, c.find("superadmin")->boolean};
    const std::string& polier = c.find("polier")->string;
    const std::string& member = c.find("member")->string;
    const json::Value* project = c.find("project");
    bool hasProject = !project->isNull();
    std::string creator = !hasProject ? "" : project->string == "self" ? self : project->string == "other" ? "u-colleague" : "";
    EXPECT_EQ(trueKeys(polierRechte(actor, polier)), strings(c.find("polierTrue")));
    EXPECT_EQ(trueKeys(projektRechte(memberRechte(actor, member), self, hasProject, creator)),
              strings(c.find("projectTrue")));
    EXPECT_EQ(darfOperations(actor, polier), c.find("ops")->boolean);
    EXPECT_EQ(darfEinstellungen(actor, polier), c.find("settings")->boolean);
  }
}

TEST(Permissions, TablesKeepTheirDisplayOrderAndDefaults) {
  EXPECT_EQ(trueKeys(getPolierPermissions("")), (std::vector<std::string>{"ops_access", "view_finances"}));
  EXPECT_EQ(getMemberPermissions("").size(), MEMBER_PERMISSIONS.size());
  EXPECT_EQ(getMemberPermissions("")[12].first, "only_own_projects");
  // Each group's keys are contiguous and the groups appear in title order.
  std::size_t group = 0;
  for (const auto& m : MODULES) {
    if (m.group != MODULE_GROUP_TITLES[group]) {
      EXPECT_EQ(m.group, MODULE_GROUP_TITLES[++group]) << m.key;
    }
  }
  EXPECT_EQ(group + 1, MODULE_GROUP_TITLES.size());
}

TEST(Permissions, ModuleSwitches) {
  struct Case {
    std::string_view stored, key;
    bool expected;
  } cases[] = {
      {"", "baustelle_holzliste", false},
      {"{\"baustelle_holzliste\":true}", "baustelle_holzliste", true},
      {"{\"baustelle_holzliste\":true}", "planung_gantt", true},
      {"{\"planung_gantt\":false}", "planung_gantt", false},
      {"{\"scannen\":\"true\"}", "scannen", false},
      {"[true]", "export_csv", true},
      {"kaputt", "export_datev", true},
      {"{}", "gibt_es_nicht", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isModuleEnabled(c.stored, c.key), c.expected) << c.stored << " " << c.key;
  EXPECT_EQ(getEnabledModules("").size(), 26u);
}

TEST(Permissions, LabelsCategoriesAndHourRoles) {
  auto labels = getRoleLabels("{\"admin\":\"Meister\",\"polier\":\"\",\"member\":7}");
  EXPECT_EQ(labels.admin, "Meister");
  EXPECT_EQ(labels.polier, "Teamleiter");
  EXPECT_EQ(labels.member, "Mitarbeiter");
  EXPECT_EQ(labels.of("gast"), "Mitarbeiter");
  EXPECT_EQ(getDocumentCategories("[]").size(), 6u);
  EXPECT_EQ(getDocumentCategories("null").front(), "Vertrag");
  EXPECT_EQ(getDocumentCategories("[\"Statik\"]"), std::vector<std::string>{"Statik"});
  EXPECT_EQ(getTimeTrackingRoles(""), (std::vector<std::string>{"polier", "member"}));
  EXPECT_EQ(getTimeTrackingRoles("[\"member\"]"), std::vector<std::string>{"member"});
  EXPECT_TRUE(getTimeTrackingRoles("[]").empty());
}

TEST(Permissions, MemberManagementRefusals) {
  struct RoleCase {
    bool owner;
    std::string_view to, from;
    long long admins;
    std::optional<std::string_view> expected;
  } roleCases[] = {
      {true, "member", "admin", 3, texte::BESITZER_ROLLE},
      {true, "admin", "admin", 1, std::nullopt},
      {false, "member", "admin", 1, texte::LETZTER_ADMIN_ROLLE},
      {false, "polier", "admin", 0, texte::LETZTER_ADMIN_ROLLE},
      {false, "member", "admin", 2, std::nullopt},
      {false, "member", "polier", 1, std::nullopt},
      {false, "admin", "member", 1, std::nullopt},
  };
  for (const auto& c : roleCases)
    EXPECT_EQ(rollenwechselFehler(c.owner, c.to, c.from, c.admins), c.expected) << c.to << " " << c.admins;

  EXPECT_EQ(entfernenFehler(true, "admin", 5), texte::BESITZER_ENTFERNEN);
  EXPECT_EQ(entfernenFehler(false, "admin", 1), texte::LETZTER_ADMIN_ENTFERNEN);
  EXPECT_EQ(entfernenFehler(false, "admin", 2), std::nullopt);
  EXPECT_EQ(entfernenFehler(false, "member", 1), std::nullopt);
  EXPECT_EQ(inhaberwechselFehler(false, "admin"), texte::NUR_BESITZER_INHABER);
  EXPECT_EQ(inhaberwechselFehler(true, "polier"), texte::NEUER_BESITZER_ADMIN);
  EXPECT_EQ(inhaberwechselFehler(true, "admin"), std::nullopt);

  struct TeamCase {
    bool self;
    std::string_view target, to;
    std::optional<std::string_view> expected;
  } teamCases[] = {
      {true, "polier", "member", texte::EIGENE_ROLLE},
      {true, "polier", "", texte::SELBST_ENTFERNEN},
      {false, "admin", "member", texte::NUR_ADMINS_ADMINS},
      {false, "admin", "", texte::NUR_ADMINS_ADMINS},
      {false, "member", "admin", texte::NUR_ADMINS_BEFOERDERN},
      {false, "member", "polier", std::nullopt},
      {false, "polier", "member", std::nullopt},
      {false, "polier", "", std::nullopt},
  };
  for (const auto& c : teamCases)
    EXPECT_EQ(teamleiterFehler(c.self, c.target, c.to), c.expected) << c.target << " " << c.to;
}

TEST(Permissions, SignOutErrorsMatchTheLongestCode) {
  struct Case {
    std::string_view message, expected;
  } cases[] = {
      {"user_not_in_org", "Dieser Mitarbeiter gehört nicht zu deinem Betrieb."},
      {"not_in_org", "Du gehörst zu keinem Betrieb."},
      {"permission denied: not_admin", "Nur ein Meister darf andere Mitarbeiter abmelden."},
      {"not_authenticated", "Nicht eingeloggt"},
      {"cannot_target_superadmin", "Dieses Konto kann nicht abgemeldet werden."},
      {"cannot_target_owner", "Der Inhaber des Betriebs kann nicht von jemand anderem abgemeldet werden."},
      {"Failed to fetch", "Failed to fetch"},
  };
  for (const auto& c : cases) EXPECT_EQ(sitzungenBeendenFehler(c.message, "Meister"), c.expected);
}

TEST(Permissions, MemberDialogTexts) {
  EXPECT_EQ(abmeldeErgebnisText(0, "Max"), "„Max\" war auf keinem Gerät angemeldet.");
  EXPECT_EQ(abmeldeErgebnisText(1, "Max"), "1 Anmeldung von „Max\" beendet.");
  EXPECT_EQ(abmeldeErgebnisText(3, "Max"), "3 Anmeldungen von „Max\" beendet.");
  EXPECT_EQ(inhaberNichtAdminText("Eva", "Chef"),
            "„Eva\" muss zuerst die Rolle „Chef\" haben, bevor die Inhaberschaft übertragen werden kann.");
  EXPECT_EQ(inhaberErledigtText("Eva"), "„Eva\" ist jetzt der Besitzer.");
  EXPECT_EQ(einladungsText("A3K9MX"),
            "Tritt unserem Betrieb in Brixel bei!\n\nDein Einladungscode: A3K9MX\n\nLade die App herunter und gib den "
            "Code bei der Registrierung ein.");
  auto labels = getRoleLabels("{\"admin\":\"Meister\"}");
  EXPECT_EQ(rollenFrage("Eva", true, labels), "Eva zum Meister befördern?");
  EXPECT_EQ(rollenFrage("Eva", false, labels), "Eva zum Mitarbeiter zurückstufen?");
}

}  // namespace
}  // namespace brixel
