#pragma once
// The three vacation and absence counters, each for one calendar year. Only approved
// absences count; holidays and non-working days inside an absence never do.
#include <optional>
#include <string>
#include <vector>

#include "brixel/absences/absence.hpp"
#include "brixel/calendar/local_date_time.hpp"

namespace brixel::absences {

inline constexpr double DEFAULT_VACATION_DAYS = 30;
inline constexpr double DEFAULT_DAILY_HOURS = 8;

// The organisation columns the counters read.
struct Betrieb {
  std::string bundesland;
  std::vector<int> work_days;  // empty: Monday to Friday
  double vacation_days_per_year = DEFAULT_VACATION_DAYS;
  bool vacation_accrual_enabled = false;
  double daily_hours = DEFAULT_DAILY_HOURS;  // not positive: 8
};

// The profile columns the counters read.
struct Person {
  std::vector<int> work_days;  // empty: the organisation's set
  double daily_hours = 0;      // not positive: the organisation's
};

// The person's own account on the Go face ("Abwesenheits-Konto").
struct GoKonto {
  double anspruch = 0;
  double genommen = 0;
  double geplant = 0;
  double frei = 0;
  double krank = 0;
  double ueberstunden = 0;
  double sonstige = 0;
  std::optional<double> aufgebaut;  // only with monthly accrual
};

// Days from the later of 1 January and the cut-off, with the organisation's work-day set;
// an hourly absence counts hours ÷ 8 (one decimal) instead of its days.
GoKonto abwesenheitsKonto(const std::vector<Absence>& absences, int year, const Betrieb& betrieb,
                          const std::optional<calendar::LocalDateTime>& stichtag, const calendar::LocalDateTime& today);

// taken + " genommen · " + planned + " geplant · " + free + " frei"
std::string kontoText(const GoKonto& konto);
// accrued + "/" + entitlement + " Tage"; empty without accrual.
std::string aufgebautText(const GoKonto& konto);
// The warning when more days are planned or taken than accrued until today; empty otherwise.
std::string verplantWarnung(const GoKonto& konto);

// One person's line of the Operations absence overview.
struct Uebersicht {
  double anspruch = 0;  // entitlement + vacation corrections
  double genommen = 0;
  double geplant = 0;
  double verplant = 0;  // taken + planned
  double rest = 0;
  double krank = 0;  // sick days + sick corrections
  double skug = 0;
  double berufsschule = 0;
  double ueba = 0;
  double sonstiges = 0;  // every other type but "Überstunden"
};

// The person's work-day set and daily hours (else the organisation's); an hourly absence
// counts hours ÷ daily hours (two decimals) when its first day lies in the counted span.
Uebersicht abwesenheitsUebersicht(const std::vector<Absence>& absences, int year, const Betrieb& betrieb,
                                  const Person& person, const std::optional<calendar::LocalDateTime>& stichtag,
                                  double urlaubKorrektur, double krankKorrektur);

// Vacation and sick days of the team's person page for today's year.
struct Resturlaub {
  double urlaubGenommen = 0;
  double urlaubGeplant = 0;
  double krankTage = 0;
  double resturlaub = 0;
};

// Days from the later of 1 January and the account start with the person's work-day set;
// hourly absences count their days.
Resturlaub resturlaub(const std::vector<Absence>& absences, const Betrieb& betrieb, const Person& person,
                      const std::optional<calendar::LocalDateTime>& kontoStart, double urlaubKorrektur,
                      const calendar::LocalDateTime& today);

}  // namespace brixel::absences
