#include "brixel/absences/counters.hpp"

#include <algorithm>

#include "brixel/format/format_de.hpp"
#include "brixel/holidays/work_days.hpp"
#include "numbers_internal.hpp"

namespace brixel::absences {
namespace {

using calendar::LocalDateTime;
using detail::roundDecimals;

// Sums of one- and two-decimal values, kept free of binary noise.
double figure(double value) { return roundDecimals(value, 2); }

// 1 January, or the given date when it is later.
LocalDateTime spanStart(int year, const std::optional<LocalDateTime>& from) {
  LocalDateTime jan1 = calendar::makeDate(year, 1, 1);
  if (!from) return jan1;
  LocalDateTime day = calendar::makeDate(from->year, from->month, from->day);
  return calendar::toWallMs(day) > calendar::toWallMs(jan1) ? day : jan1;
}

bool onOrBetween(const LocalDateTime& day, const LocalDateTime& first, const LocalDateTime& last) {
  const auto ms = calendar::toWallMs(day);
  return ms >= calendar::toWallMs(first) && ms <= calendar::toWallMs(last);
}

double dailyHoursOf(const Betrieb& betrieb, const Person& person) {
  if (person.daily_hours > 0) return person.daily_hours;
  return betrieb.daily_hours > 0 ? betrieb.daily_hours : DEFAULT_DAILY_HOURS;
}

const std::string_view kUrlaub = ABSENCE_TYPES[0], kKrank = ABSENCE_TYPES[1], kUeberstunden = ABSENCE_TYPES[2],
                       kSkug = ABSENCE_TYPES[3], kBerufsschule = ABSENCE_TYPES[5], kUeba = ABSENCE_TYPES[6];

double& counterOf(GoKonto& k, const Absence& a) {
  if (a.type == kUrlaub) return isPlanned(a) ? k.geplant : k.genommen;
  if (a.type == kKrank) return k.krank;
  if (a.type == kUeberstunden) return k.ueberstunden;
  return k.sonstige;
}

// Time off in lieu has no counter of its own here.
double* counterOf(Uebersicht& u, const Absence& a) {
  if (a.type == kUrlaub) return isPlanned(a) ? &u.geplant : &u.genommen;
  if (a.type == kKrank) return &u.krank;
  if (a.type == kSkug) return &u.skug;
  if (a.type == kBerufsschule) return &u.berufsschule;
  if (a.type == kUeba) return &u.ueba;
  return a.type == kUeberstunden ? nullptr : &u.sonstiges;
}

}  // namespace

GoKonto abwesenheitsKonto(const std::vector<Absence>& absences, int year, const Betrieb& betrieb,
                          const std::optional<LocalDateTime>& stichtag, const LocalDateTime& today) {
  const LocalDateTime start = spanStart(year, stichtag), end = calendar::makeDate(year, 12, 31);
  GoKonto k;
  for (const Absence& a : absences) {
    if (!isApproved(a)) continue;
    const long long days = absenceDaysInPeriod(a, start, end, betrieb.bundesland, betrieb.work_days);
    if (days == 0) continue;
    const auto hours = hourlySize(a);
    const double size = hours ? roundDecimals(*hours / DEFAULT_DAILY_HOURS, 1) : static_cast<double>(days);
    counterOf(k, a) += size;
  }
  k.anspruch = betrieb.vacation_days_per_year;
  for (double* v : {&k.genommen, &k.geplant, &k.krank, &k.ueberstunden, &k.sonstige}) *v = figure(*v);
  k.frei = figure(std::max(0.0, k.anspruch - k.genommen - k.geplant));
  if (betrieb.vacation_accrual_enabled) {
    const LocalDateTime t = calendar::normalize(today);
    if (year != t.year) {
      k.aufgebaut = year < t.year ? k.anspruch : 0.0;
    } else {
      const double months = (t.month - 1) + static_cast<double>(t.day) / calendar::daysInMonth(t.year, t.month);
      k.aufgebaut = roundDecimals(months * k.anspruch / 12, 1);
    }
  }
  return k;
}

std::string kontoText(const GoKonto& k) {
  return detail::zahlText(k.genommen) + " genommen · " + detail::zahlText(k.geplant) + " geplant · " +
         detail::zahlText(k.frei) + " frei";
}

std::string aufgebautText(const GoKonto& k) {
  if (!k.aufgebaut) return {};
  return detail::zahlText(*k.aufgebaut) + "/" + detail::zahlText(k.anspruch) + " Tage";
}

std::string verplantWarnung(const GoKonto& k) {
  const double verplant = figure(k.genommen + k.geplant);
  if (!k.aufgebaut || verplant <= *k.aufgebaut) return {};
  return detail::zahlText(verplant) + " Tage verplant — " +
         format::formatDecimalComma(roundDecimals(verplant - *k.aufgebaut, 1), 1) +
         " mehr, als bis heute aufgebaut sind.";
}

Uebersicht abwesenheitsUebersicht(const std::vector<Absence>& absences, int year, const Betrieb& betrieb,
                                  const Person& person, const std::optional<LocalDateTime>& stichtag,
                                  double urlaubKorrektur, double krankKorrektur) {
  const LocalDateTime start = spanStart(year, stichtag), end = calendar::makeDate(year, 12, 31);
  const auto workDays = holidays::workDaysOf(person.work_days, betrieb.work_days);
  const double dailyHours = dailyHoursOf(betrieb, person);
  Uebersicht u;
  for (const Absence& a : absences) {
    if (!isApproved(a)) continue;
    double size = 0;
    if (const auto hours = hourlySize(a)) {
      const auto first = calendar::parseDateStr(a.from_date);
      if (first && onOrBetween(*first, start, end)) size = roundDecimals(*hours / dailyHours, 2);
    } else {
      size = static_cast<double>(absenceDaysInPeriod(a, start, end, betrieb.bundesland, workDays));
    }
    if (double* counter = counterOf(u, a)) *counter += size;
  }
  u.anspruch = figure(betrieb.vacation_days_per_year + urlaubKorrektur);
  u.krank += krankKorrektur;
  for (double* v : {&u.genommen, &u.geplant, &u.krank, &u.skug, &u.berufsschule, &u.ueba, &u.sonstiges})
    *v = figure(*v);
  u.verplant = figure(u.genommen + u.geplant);
  u.rest = figure(std::max(0.0, u.anspruch - u.verplant));
  return u;
}

Resturlaub resturlaub(const std::vector<Absence>& absences, const Betrieb& betrieb, const Person& person,
                      const std::optional<LocalDateTime>& kontoStart, double urlaubKorrektur,
                      const LocalDateTime& today) {
  const int year = calendar::normalize(today).year;
  const LocalDateTime start = spanStart(year, kontoStart), end = calendar::makeDate(year, 12, 31);
  const auto workDays = holidays::workDaysOf(person.work_days, betrieb.work_days);
  Resturlaub r;
  for (const Absence& a : absences) {
    if (!isApproved(a) || (a.type != kUrlaub && a.type != kKrank)) continue;
    const auto days = static_cast<double>(absenceDaysInPeriod(a, start, end, betrieb.bundesland, workDays));
    (a.type == kKrank ? r.krankTage : isPlanned(a) ? r.urlaubGeplant : r.urlaubGenommen) += days;
  }
  r.resturlaub =
      figure(std::max(0.0, betrieb.vacation_days_per_year + urlaubKorrektur - r.urlaubGenommen - r.urlaubGeplant));
  return r;
}

}  // namespace brixel::absences
