// Team completeness and account table of 50 people over a year of entries, natively; the
// same work through WASM is bench/timeaccount_bench.mjs. Prints TIMEACCOUNT_NATIVE_MS=<median>.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/timeaccount/timeaccount.hpp"

namespace {

using namespace brixel;

// One person's input to both calculations.
struct Person {
  std::vector<timeaccount::Eintrag> entries;
  std::vector<absences::Absence> absences;
};

// One entry per working day of 2026, every 17th day missing; a vacation week per person.
std::vector<Person> team(int people) {
  std::vector<Person> out(people);
  for (int p = 0; p < people; ++p) {
    for (int d = 0; d < 365; ++d) {
      auto date = calendar::addDays(calendar::makeDate(2026, 1, 1), d);
      int wd = calendar::weekday(date);
      // Days with weekday 0 or 6 are skipped, and so is every 17th day, offset by the person index
      // so people miss different days.
      if (wd == 0 || wd == 6 || (d + p) % 17 == 0) continue;
      out[p].entries.push_back({calendar::toDateStr(date), "07:00", "15:30", 30, "Bau"});
    }
    // The vacation starts 2026-03-02 plus 7 × (p % 30) days and covers five calendar days, so
    // persons 0 and 30 share a week.
    auto from = calendar::addDays(calendar::makeDate(2026, 3, 2), 7 * (p % 30));
    out[p].absences.push_back({"Urlaub", calendar::toDateStr(from), calendar::toDateStr(calendar::addDays(from, 4)),
                               std::nullopt, "", "genehmigt"});
  }
  return out;
}

}  // namespace

int main() {
  const auto people = team(50);
  absences::Betrieb org;
  org.bundesland = "BY";
  const std::vector<int> days = {1, 2, 3, 4, 5};
  std::vector<double> rounds;
  long long check = 0;
  // Fifteen timed rounds, each running both calculations for all 50 people.
  for (int round = 0; round < 15; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (const auto& p : people) {
      auto v = timeaccount::vollstaendigkeit(timeaccount::Regel::teamOps, p.entries, p.absences, "2026-01-01",
                                             "2026-12-31", days, "BY", "2026-12-31");
      auto z = timeaccount::teamKontoZeile(p.entries, p.absences, "2026-01-01", "2026-12-31", org, {}, "", "",
                                           "2026-12-31");
      // Keeps the results in use; every round adds the same amount, so check / 15 is one round's
      // sum.
      check += v.erfasst + z.diffMin;
    }
    rounds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(rounds.begin(), rounds.end());
  // After sorting, index 15 / 2 = 7 is the median round.
  std::printf("TIMEACCOUNT_NATIVE_MS=%.2f\nTIMEACCOUNT_CHECK=%lld\n", rounds[rounds.size() / 2], check / 15);
}
