#pragma once
#include <optional>
#include <string>

#include "brixel/calendar/local_date_time.hpp"

// Grace period of a password that breaks the rules.
namespace brixel::accounts {

struct PasswortFrist {
  bool schwach = false;
  int tageUebrig = 0;
  bool abgelaufen = false;
  std::string termin;  // "TT.MM.JJJJ"; empty when not weak
};

// `schwachSeit` and `jetzt` are local wall-clock times. The deadline is the same clock time
// PASSWORT_FRIST_TAGE calendar days later, so a daylight-saving change in between moves it
// by neither an hour nor a day. Without `schwachSeit` the password is not weak.
PasswortFrist passwortFrist(const std::optional<calendar::LocalDateTime>& schwachSeit,
                            const calendar::LocalDateTime& jetzt);

// The banner text; empty when the password is not weak.
std::string passwortFristText(const PasswortFrist& frist);

// With 7 days or fewer left the banner takes the error colours instead of amber.
bool passwortFristDringend(const PasswortFrist& frist);

}  // namespace brixel::accounts
