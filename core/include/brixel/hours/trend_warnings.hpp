#pragma once
// Budget and overtime warnings of the dashboards.
#include <optional>
#include <string>
#include <string_view>

namespace brixel::hours {

struct TrendThresholds {
  double warningBudgetPct = 70;
  double alertBudgetPct = 90;
  double warningOvertimeHours = 10;
  double alertOvertimeHours = 20;
};

inline constexpr double TREND_DEFAULT_HOURLY_RATE = 35;

namespace texte {
inline constexpr std::string_view BUDGET_WARNUNG = "Budget-Warnung";
inline constexpr std::string_view UEBERSTUNDEN_WARNUNG = "Überstunden-Warnung";
}  // namespace texte

// "alert" at or above the alert threshold, else "warning" at or above the warning one.
std::optional<std::string> trendStufe(double value, double warning, double alert);

// round(cost / budget * 100), half away from zero.
int budgetProzent(double cost, double budget);

// round((actual - target) / 60, one decimal).
double ueberstunden(int actualMinutes, int targetMinutes);

// project + " — " + percent + "% des Budgets verbraucht"
std::string budgetText(std::string_view project, int percent);
// name + " — " + hours (one decimal, decimal point) + "h Überstunden diesen Monat"
std::string ueberstundenText(std::string_view name, double hours);

}  // namespace brixel::hours
