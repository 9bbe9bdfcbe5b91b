#pragma once
// The absence record (`absences`) and the rules every counter of it shares.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::absences {

// The order every form offers them in.
inline constexpr std::array<std::string_view, 7> ABSENCE_TYPES = {"Urlaub",    "Krank",        "Überstunden", "SKUG",
                                                                  "Sonstiges", "Berufsschule", "ÜBA"};
// Shown instead of the type where the viewer may not see it.
inline constexpr std::string_view ABWESEND = "Abwesend";

inline constexpr std::string_view STATUS_GENOMMEN = "genommen";
inline constexpr std::string_view STATUS_GEPLANT = "geplant";
inline constexpr std::string_view BEANTRAGT = "beantragt";
inline constexpr std::string_view GENEHMIGT = "genehmigt";
inline constexpr std::string_view ABGELEHNT = "abgelehnt";

// The columns the rules read; a missing text is empty.
struct Absence {
  std::string type;
  std::string from_date;  // "YYYY-MM-DD"
  std::string to_date;
  std::optional<double> hours;  // set and positive: counted in hours, not days
  std::string status;           // empty reads as "genommen"
  std::string approval_status;  // empty reads as "genehmigt"
};

// One of the seven types, else "Sonstiges" (editing an unknown type, moving old device lists).
std::string_view typeOrSonstiges(std::string_view type);

// Admins and poliers create approved absences, everybody else requests them.
std::string_view approvalStatusForRole(std::string_view role);

// Only approved absences count in accounts, targets and payroll; a missing status is approved.
bool isApproved(const Absence& absence);
// A vacation marked "geplant"; every other absence counts as taken.
bool isPlanned(const Absence& absence);
// The hours of an hourly absence; nothing for whole days.
std::optional<double> hourlySize(const Absence& absence);

// Typed hours ("2,5", "4"): nothing for an empty, zero or unreadable value, which means whole days.
std::optional<double> hoursFromInput(std::string_view text);

// Working days of the absence inside [periodStart, periodEnd] (calendar days, both included)
// with the work-day set and the state's holidays; 0 when they do not overlap or a date is
// unreadable.
long long absenceDaysInPeriod(const Absence& absence, const calendar::LocalDateTime& periodStart,
                              const calendar::LocalDateTime& periodEnd, std::string_view state,
                              const std::vector<int>& workDays);

// Size in the Go list: "4 Stunden", "1 Stunde" for hourly absences, else the working days of
// its own range, "3 Tage", "1 Tag".
std::string absenceSizeText(const Absence& absence, std::string_view state, const std::vector<int>& workDays);

}  // namespace brixel::absences
