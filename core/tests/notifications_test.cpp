// Push texts (built natively by the server) and the local notification texts (shared table
// with the WASM tests).
#include "brixel/notifications/notifications.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace notifications;

const json::Value& cases(std::string_view name) {
  return testing::group(testing::caseTable("notification_cases.json"), name);
}

void expectMessage(const std::optional<Message>& m, const json::Value& c) {
  if (c.find("title")->isNull()) {
    EXPECT_FALSE(m.has_value());
    return;
  }
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->title, c.find("title")->string);
  EXPECT_EQ(m->body, c.find("body")->string);
}

TEST(Notifications, PushTexts) {
  struct Case {
    Message message;
    std::string_view title, body;
  } cases[] = {
      {kolonnePush("Jonas", 7.5, "Halle Nord"), "Stunden gestempelt", "Jonas hat 7,5h für dich auf Halle Nord gestempelt"},
      {stundenPush("Mia", true, "2026-03-09", "Halle"), "Stunden eingetragen",
       "Mia hat deine Stunden (Halle, 09.03.2026) eingetragen"},
      {stundenPush("Mia", false, "2026-03-09", "Halle"), "Stunden bearbeitet",
       "Mia hat deine Stunden (Halle, 09.03.2026) bearbeitet"},
      {reminderPush("Chefin", "  Stunden fehlen \n"), "Erinnerung von Chefin", "Stunden fehlen"},
      {reminderPush("", "Stunden fehlen"), "Erinnerung", "Stunden fehlen"},
      {wareneingangPush("Jonas", "Holz Meier", 1, "Halle"), "Wareneingang",
       "Jonas hat 1 Position von Holz Meier für \"Halle\" eingebucht"},
      {wareneingangPush("Jonas", "Holz Meier", 3, "Halle"), "Wareneingang",
       "Jonas hat 3 Positionen von Holz Meier für \"Halle\" eingebucht"},
      {beanstandungPush("Holz Meier", {"Latten", "Balken", "Bretter"}), "Beanstandung bei Wareneingang",
       "Holz Meier: Latten, Balken, Bretter"},
      {beanstandungPush("Holz Meier", {"Latten", "Balken", "Bretter", "Schalung"}), "Beanstandung bei Wareneingang",
       "Holz Meier: Latten, Balken, Bretter (+1)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.title, c.title);
    EXPECT_EQ(c.message.body, c.body);
  }
}

TEST(Notifications, ActivityTable) {
  for (const auto& c : cases("aktivitaet").items) {
    SCOPED_TRACE(c.find("event")->string);
    expectMessage(activityNotification(c.find("event")->string, c.find("protocolType")->string,
                                       c.find("name")->string, c.find("project")->string),
                  c);
  }
}

TEST(Notifications, ReceiptStockAndOperatorTables) {
  for (const auto& c : cases("wareneingang").items) {
    Message m = wareneingangNotification(c.items[0].string, c.items[1].string);
    EXPECT_EQ(m.title, c.items[2].string);
    EXPECT_EQ(m.body, c.items[3].string);
  }
  for (const auto& c : cases("mindestbestand").items) {
    const json::Value* min = c.find("min");
    expectMessage(lowStockNotification(c.find("article")->string, c.find("stock")->number,
                                       min->isNull() ? std::nullopt : std::optional<double>(min->number)),
                  c);
  }
  for (const auto& c : cases("betreiber").items) {
    Message m = c.items[0].string == "anfrage" ? contactRequestNotification(c.items[1].string, c.items[2].string)
                                               : newOrganizationNotification(c.items[1].string);
    EXPECT_EQ(m.title, c.items[3].string);
    EXPECT_EQ(m.body, c.items[4].string);
  }
}

TEST(Notifications, ReminderTextTable) {
  for (const auto& c : cases("erinnerungFehler").items) {
    std::string text;
    if (const json::Value* repeat = c.find("repeat"))
      for (int i = 0; i < testing::intOf(*c.find("times")); ++i) text += repeat->string;
    else text = c.find("text")->string;
    auto error = reminderTextFehler(text);
    if (c.find("error")->isNull()) EXPECT_FALSE(error.has_value()) << *error;
    else EXPECT_EQ(error.value_or(""), c.find("error")->string);
  }
}

}  // namespace
}  // namespace brixel
