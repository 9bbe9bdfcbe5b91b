// Runs the shared document case table against the native build.
#include "brixel/documents/monatsbericht.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using json::Value;
using testing::intOf;
using testing::text;

const Value& table() { return testing::caseTable("document_cases.json"); }

std::vector<std::string> strings(const Value* v) {
  std::vector<std::string> out;
  if (v)
    for (const Value& s : v->items) out.push_back(text(s));
  return out;
}

documents::MonatsberichtKopf kopfFrom(const Value& v) {
  return {intOf(*v.find("year")),      intOf(*v.find("month")),           text(v.find("person")),
          text(v.find("organisation")), text(v.find("abgeschlossenAm")), text(v.find("abgeschlossenVon"))};
}

timeaccount::Monatsbericht zahlenFrom(const Value& v) {
  timeaccount::Monatsbericht z;
  z.istMin = intOf(*v.find("istMin"));
  z.sollMin = intOf(*v.find("sollMin"));
  z.saldoMin = intOf(*v.find("saldoMin"));
  z.saldoText = text(v.find("saldoText"));
  z.pausenMin = intOf(*v.find("pausenMin"));
  z.vollstaendig.prozent = intOf(*v.find("prozent"));
  for (const Value& b : v.find("baustellen")->items) z.baustellen.push_back({b.items[0].string, intOf(b.items[1])});
  for (const Value& a : v.find("abwesenheiten")->items) z.abwesenheiten.push_back({a.items[0].string, intOf(a.items[1])});
  return z;
}

TEST(DocumentCases, TextHelpers) {
  for (const Value& c : testing::group(table(), "escapeHtml").items)
    EXPECT_EQ(documents::escapeHtml(text(c.find("args")->items[0])), text(c.find("expect")));
  for (const Value& c : testing::group(table(), "zeitpunktText").items)
    EXPECT_EQ(documents::zeitpunktText(text(c.find("args")->items[0])), text(c.find("expect")))
        << text(c.find("args")->items[0]);
}

TEST(DocumentCases, MonthlyReportPage) {
  for (const Value& c : testing::group(table(), "monatsberichtHtml").items) {
    SCOPED_TRACE(text(c.find("name")));
    std::vector<documents::AenderungsBlock> blocks;
    for (const Value& b : c.find("aenderungen")->items)
      blocks.push_back({text(b.find("zeitpunkt")), text(b.find("bearbeiter")), strings(b.find("zeilen"))});
    const std::string html = documents::monatsberichtHtml(kopfFrom(*c.find("kopf")), zahlenFrom(*c.find("zahlen")), blocks);
    for (const auto& want : strings(c.find("contains"))) EXPECT_NE(html.find(want), std::string::npos) << want;
    for (const auto& not_there : strings(c.find("absent"))) EXPECT_EQ(html.find(not_there), std::string::npos) << not_there;
  }
}

}  // namespace
}  // namespace brixel
