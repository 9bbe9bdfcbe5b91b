// Stamp clock rules (shared table with the WASM tests): ids, the workshop, booked pauses,
// the review, overlaps, the site-report split and the running display's texts.
#include "brixel/stamp/day.hpp"
#include "brixel/stamp/display.hpp"
#include "brixel/stamp/records.hpp"
#include "brixel/stamp/running.hpp"
#include "brixel/timecalc/rounding.hpp"
#include "case_table.hpp"

namespace brixel {
namespace {

using namespace stamp;
using testing::intOf;

const json::Value& cases(std::string_view name) { return testing::group(testing::caseTable("stamp.json"), name); }

std::string field(const json::Value& object, std::string_view key) {
  const json::Value* v = object.find(key);
  return v ? v->string : std::string();
}

std::optional<std::string> textOrNull(const json::Value& v) {
  return v.isNull() ? std::nullopt : std::optional<std::string>(v.string);
}

std::vector<int> ints(const json::Value& list) {
  std::vector<int> out;
  for (const auto& v : list.items) out.push_back(intOf(v));
  return out;
}

// Rows [from, to, stamped pause ms, booked pause?]; the exact start is the rounded one.
std::vector<DayStamp> dayStamps(const json::Value& rows) {
  std::vector<DayStamp> out;
  for (const auto& r : rows.items)
    out.push_back({"", "2026-12-16T" + r.items[0].string + ":00Z", r.items[0].string, r.items[1].string,
                   r.items[2].number, r.items.size() > 3 ? intOf(r.items[3]) : 0});
  return out;
}

TEST(StampCases, IdsAndWorkshop) {
  for (const auto& c : cases("stempelId").items)
    EXPECT_EQ(stempelId(static_cast<std::int64_t>(c.items[0].number), static_cast<std::uint64_t>(c.items[1].number)),
              c.items[2].string);
  for (const auto& c : cases("werkstattName").items) EXPECT_EQ(werkstattName(c.items[0].string), c.items[1].string);
  for (const auto& c : cases("isWerkstatt").items)
    EXPECT_EQ(isWerkstatt(c.items[0].string, c.items[1].string, c.items[2].string), c.items[3].boolean)
        << c.items[0].string << " / " << c.items[2].string;
}

TEST(StampCases, Rounding) {
  for (const auto& c : cases("rundung").items) {
    calendar::LocalDateTime t{2026, 12, 16, intOf(c.items[0]), intOf(c.items[1]), 40, 0};
    EXPECT_EQ(timecalc::formatRounded(t, intOf(c.items[2])), c.items[3].string) << c.items[3].string;
  }
}

TEST(StampCases, BookedPausesAndReview) {
  for (const auto& c : cases("pausen").items) {
    SCOPED_TRACE(field(c, "name"));
    EXPECT_EQ(bookedPauses(dayStamps(*c.find("stamps")), intOf(*c.find("step"))), ints(*c.find("pauses")));
  }
  for (const auto& c : cases("pruefung").items) {
    SCOPED_TRACE(field(c, "name"));
    timecalc::AutoPauseRule rule;
    if (const json::Value* r = c.find("rule"))
      rule = {r->find("enabled")->boolean, intOf(*r->find("afterMinutes")), intOf(*r->find("pauseMinutes"))};
    auto stamps = dayStamps(*c.find("stamps"));
    Review review = buildReview(stamps, 5, rule);
    EXPECT_EQ(review.pauses, ints(*c.find("pauses")));
    EXPECT_EQ(review.autoMinutes, intOf(*c.find("auto")));
    EXPECT_EQ(review.autoText, field(c, "autoText"));
    EXPECT_EQ(review.countText, field(c, "count"));
    EXPECT_EQ(review.totalMinutes, intOf(*c.find("total")));
    EXPECT_EQ(review.totalText, field(c, "totalText"));
    // The same pauses booked on the stamps give the same totals.
    for (std::size_t i = 0; i < stamps.size(); ++i) stamps[i].pauseMin = review.pauses[i];
    EXPECT_EQ(reviewTotals(stamps).totalText, review.totalText);
  }
  for (const auto& c : cases("netto").items) {
    DayStamp s{"", "", c.items[0].string, c.items[1].string, 0, intOf(c.items[2])};
    auto net = stampNetMinutes(s);
    EXPECT_EQ(net.has_value(), !c.items[3].isNull()) << c.items[0].string << "–" << c.items[1].string;
    if (net) {
      EXPECT_EQ(*net, intOf(c.items[3])) << c.items[0].string << "–" << c.items[1].string;
    }
  }
  for (const auto& c : cases("eintragEnde").items)
    EXPECT_EQ(entryEnd({"", "", c.items[0].string, c.items[1].string, 0, 0}), c.items[2].string);
}

TEST(StampCases, EditsAndSplit) {
  std::vector<DayStamp> stamps;
  for (const auto& r : cases("ueberschneidungStempel").items)
    stamps.push_back({r.items[0].string, "", r.items[1].string, r.items[2].string, 0, 0});
  for (const auto& c : cases("ueberschneidung").items)
    EXPECT_EQ(overlapText(field(c, "from"), field(c, "to"), stamps, intOf(*c.find("self"))), textOrNull(*c.find("text")))
        << field(c, "name");
  for (const auto& c : cases("aufteilung").items)
    EXPECT_EQ(reportSplit(intOf(c.items[0]), intOf(c.items[1])), ints(c.items[2])) << c.items[0].number;
  for (const auto& c : cases("loeschFrage").items) EXPECT_EQ(removeQuestion(c.items[0].string), c.items[1].string);
}

TEST(StampCases, RunningStamp) {
  for (const auto& c : cases("pauseSchliessen").items) {
    SCOPED_TRACE(field(c, "name"));
    auto closed = closePause(field(c, "start"), c.find("total")->number, field(c, "now"));
    ASSERT_EQ(closed.has_value(), !c.find("closed")->isNull());
    if (!closed) continue;
    EXPECT_EQ(closed->totalPauseMs, c.find("closed")->number);
    EXPECT_EQ(closed->from, field(c, "start"));
    EXPECT_EQ(closed->to, field(c, "now"));
    EXPECT_EQ(timecalc::roundStampedPause(closed->totalPauseMs, intOf(*c.find("step"))), intOf(*c.find("pauseMin")));
  }
  for (const auto& c : cases("laufzeit").items)
    EXPECT_EQ(elapsedText(workedMs(field(c, "start"), field(c, "now"), c.find("total")->number, field(c, "pause"))),
              field(c, "text"));
}

TEST(StampCases, Texts) {
  for (const auto& c : cases("pauseZeile").items)
    EXPECT_EQ(pauseLine(intOf(c.items[0]), c.items[1].string, c.items[2].string, c.items[3].number), c.items[4].string);
  for (const auto& c : cases("pauseGesamt").items)
    EXPECT_EQ(pauseTotalLine(c.items[0].number, intOf(c.items[1])), textOrNull(c.items[2])) << c.items[0].number;
  for (const auto& c : cases("listenPause").items) EXPECT_EQ(listPauseText(intOf(c.items[0])), c.items[1].string);
  for (const auto& c : cases("kolonne").items)
    EXPECT_EQ(crewOutcome(intOf(c.items[0]), intOf(c.items[1])), c.items[2].string);
  for (const auto& c : cases("hauptknopf").items)
    EXPECT_EQ(mainButtonText(c.items[0].boolean, c.items[1].boolean, c.items[2].boolean, c.items[3].boolean,
                             intOf(c.items[4])),
              c.items[5].string);
}

}  // namespace
}  // namespace brixel
