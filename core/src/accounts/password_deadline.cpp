#include "brixel/accounts/password_deadline.hpp"

#include "brixel/accounts/password_policy.hpp"
#include "brixel/format/format_de.hpp"

namespace brixel::accounts {

namespace {
constexpr std::int64_t DAY_MS = 24LL * 60 * 60 * 1000;
}

PasswortFrist passwortFrist(const std::optional<calendar::LocalDateTime>& schwachSeit,
                            const calendar::LocalDateTime& jetzt) {
  PasswortFrist frist;
  if (!schwachSeit) return frist;
  calendar::LocalDateTime deadline = calendar::addDays(*schwachSeit, PASSWORT_FRIST_TAGE);
  std::int64_t remaining = calendar::toWallMs(deadline) - calendar::toWallMs(jetzt);
  frist.schwach = true;
  frist.abgelaufen = remaining <= 0;
  // Ceiling of the remaining days; the remainder is positive here.
  frist.tageUebrig = remaining <= 0 ? 0 : static_cast<int>((remaining + DAY_MS - 1) / DAY_MS);
  frist.termin = format::fmtDay(deadline);
  return frist;
}

std::string passwortFristText(const PasswortFrist& frist) {
  if (!frist.schwach) return "";
  if (frist.abgelaufen) return "Dein Passwort erfüllt die Sicherheitsregeln nicht mehr. Bitte lege jetzt ein neues fest.";
  if (frist.tageUebrig <= 1) return "Dein Passwort ist zu schwach. Letzter Tag zum Ändern: " + frist.termin + ".";
  return "Dein Passwort erfüllt die aktuellen Sicherheitsregeln nicht. Bitte ändere es bis zum " + frist.termin +
         " (noch " + std::to_string(frist.tageUebrig) + " Tage).";
}

bool passwortFristDringend(const PasswortFrist& frist) { return frist.schwach && frist.tageUebrig <= 7; }

}  // namespace brixel::accounts
