/*
 * Turns JavaScript objects into absence records and organisation and person settings, reading each
 * field by its column name. A null or undefined input yields a default-constructed result, so
 * callers may pass missing objects straight through.
 */
#pragma once
// Absence records and the organisation and person settings as plain objects with their
// column names (shared by the absence and hour-account bindings).
#include "brixel/absences/absence.hpp"
#include "brixel/absences/counters.hpp"
#include "convert.hpp"

namespace brixel::wasm {

// Anything that is not a JS number, including null, undefined or a numeric string, becomes
// nullopt.
inline std::optional<double> optionalNumber(const val& v) {
  return v.isNumber() ? std::optional<double>(v.as<double>()) : std::nullopt;
}

inline absences::Absence absenceFrom(const val& a) {
  absences::Absence out;
  if (a.isNull() || a.isUndefined()) return out;
  out.type = strField(a, "type");
  out.from_date = strField(a, "from_date");
  out.to_date = strField(a, "to_date");
  out.hours = optionalNumber(a["hours"]);
  out.status = strField(a, "status");
  out.approval_status = strField(a, "approval_status");
  return out;
}

inline std::vector<absences::Absence> absencesFrom(const val& list) {
  return listFrom(list, [](const val& a, unsigned) { return absenceFrom(a); });
}

inline absences::Betrieb betriebFrom(const val& o) {
  absences::Betrieb b;
  if (o.isNull() || o.isUndefined()) return b;
  b.bundesland = strField(o, "bundesland");
  b.work_days = intsFrom(o["work_days"]);
  b.vacation_days_per_year = numField(o, "vacation_days_per_year", absences::DEFAULT_VACATION_DAYS);
  // isTrue accepts only a strict JS true, so a truthy 1 or "true" leaves accrual off.
  b.vacation_accrual_enabled = o["vacation_accrual_enabled"].isTrue();
  b.daily_hours = numField(o, "daily_hours", absences::DEFAULT_DAILY_HOURS);
  return b;
}

inline absences::Person personFrom(const val& o) {
  if (o.isNull() || o.isUndefined()) return {};
  // daily_hours falls back to 0 here, unlike the organisation, whose default is
  // DEFAULT_DAILY_HOURS.
  return {intsFrom(o["work_days"]), numField(o, "daily_hours", 0)};
}

}  // namespace brixel::wasm
