#include "brixel/absences/absence.hpp"

#include <algorithm>

#include "brixel/csv/csv_number.hpp"
#include "brixel/holidays/work_days.hpp"
#include "numbers_internal.hpp"

namespace brixel::absences {

using calendar::LocalDateTime;

std::string_view typeOrSonstiges(std::string_view type) {
  auto known = std::find(ABSENCE_TYPES.begin(), ABSENCE_TYPES.end(), type);
  return known != ABSENCE_TYPES.end() ? *known : ABSENCE_TYPES[4];
}

std::string_view approvalStatusForRole(std::string_view role) {
  return role == "admin" || role == "polier" ? GENEHMIGT : BEANTRAGT;
}

bool isApproved(const Absence& a) { return a.approval_status.empty() || a.approval_status == GENEHMIGT; }

bool isPlanned(const Absence& a) { return a.type == ABSENCE_TYPES[0] && a.status == STATUS_GEPLANT; }

std::optional<double> hourlySize(const Absence& a) {
  if (a.hours && *a.hours > 0) return a.hours;
  return std::nullopt;
}

std::optional<double> hoursFromInput(std::string_view text) {
  auto hours = csv::parseCsvNumber(text);
  if (hours && *hours > 0) return hours;
  return std::nullopt;
}

long long absenceDaysInPeriod(const Absence& a, const LocalDateTime& periodStart, const LocalDateTime& periodEnd,
                              std::string_view state, const std::vector<int>& workDays) {
  auto from = calendar::parseDateStr(a.from_date), to = calendar::parseDateStr(a.to_date);
  if (!from || !to) return 0;
  // Calendar days decide; the times of the period's ends do not matter.
  const LocalDateTime& start = calendar::toWallMs(*from) >= calendar::toWallMs(periodStart) ? *from : periodStart;
  const LocalDateTime& end = calendar::toWallMs(*to) <= calendar::toWallMs(periodEnd) ? *to : periodEnd;
  return holidays::getWorkingDays(start, end, state, workDays);
}

std::string absenceSizeText(const Absence& a, std::string_view state, const std::vector<int>& workDays) {
  if (auto hours = hourlySize(a)) return detail::zahlText(*hours) + (*hours == 1 ? " Stunde" : " Stunden");
  auto from = calendar::parseDateStr(a.from_date), to = calendar::parseDateStr(a.to_date);
  const long long days = from && to ? holidays::getWorkingDays(*from, *to, state, workDays) : 0;
  return std::to_string(days) + (days == 1 ? " Tag" : " Tage");
}

}  // namespace brixel::absences
