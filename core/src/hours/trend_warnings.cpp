#include "brixel/hours/trend_warnings.hpp"

#include <cmath>

#include "brixel/text/js_number.hpp"

namespace brixel::hours {

std::optional<std::string> trendStufe(double value, double warning, double alert) {
  if (value >= alert) return "alert";
  if (value >= warning) return "warning";
  return std::nullopt;
}

int budgetProzent(double cost, double budget) {
  if (!(budget > 0)) return 0;
  return static_cast<int>(text::roundHalfUp(cost / budget * 100));
}

double ueberstunden(int actualMinutes, int targetMinutes) {
  return text::roundHalfUp((actualMinutes - targetMinutes) / 60.0 * 10) / 10;
}

std::string budgetText(std::string_view project, int percent) {
  return std::string(project) + " — " + std::to_string(percent) + "% des Budgets verbraucht";
}

std::string ueberstundenText(std::string_view name, double hours) {
  return std::string(name) + " — " + text::toFixed(hours, 1) + "h Überstunden diesen Monat";
}

}  // namespace brixel::hours
