#include "brixel/hours/crew_summary.hpp"

#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timecalc/net_minutes.hpp"

namespace brixel::hours {

CrewSummary calculateSummary(const std::string& from, const std::string& to, const std::string& pause,
                             const std::vector<std::string>& userIds,
                             const std::map<std::string, CrewOverride>& overrides) {
  CrewSummary summary;
  if (!userIds.empty()) summary.perPersonMin = timecalc::calcNetMinutes(from, to, std::string_view(pause));
  for (const auto& id : userIds) {
    auto own = overrides.find(id);
    if (own == overrides.end()) {
      summary.totalMin += summary.perPersonMin;
      continue;
    }
    const CrewOverride& o = own->second;
    summary.totalMin += timecalc::calcNetMinutes(o.from.empty() ? from : o.from, o.to.empty() ? to : o.to,
                                                 std::string_view(o.pause.empty() ? pause : o.pause));
  }
  summary.perPersonLabel = timecalc::formatHours(summary.perPersonMin);
  summary.totalLabel = timecalc::formatHours(summary.totalMin);
  return summary;
}

std::string kolonnenZeile(const CrewSummary& summary, int count) {
  return summary.perPersonLabel + " pro Person · " + std::to_string(count) + " Mitarbeiter · " + summary.totalLabel +
         " gesamt";
}

}  // namespace brixel::hours
