#pragma once
// The crew form's summary line.
#include <map>
#include <string>
#include <vector>

namespace brixel::hours {

// A person's own times; an empty text keeps the common value.
struct CrewOverride {
  std::string from, to, pause;
};

struct CrewSummary {
  int perPersonMin = 0;
  int totalMin = 0;
  std::string perPersonLabel;
  std::string totalLabel;
};

// Net minutes of the common times (0 without people) and the sum over the people, each with
// their own times where given.
CrewSummary calculateSummary(const std::string& from, const std::string& to, const std::string& pause,
                             const std::vector<std::string>& userIds,
                             const std::map<std::string, CrewOverride>& overrides);

// perPerson + " pro Person · " + count + " Mitarbeiter · " + total + " gesamt"
std::string kolonnenZeile(const CrewSummary& summary, int count);

}  // namespace brixel::hours
