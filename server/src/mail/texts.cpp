#include "mail/texts.hpp"

namespace brixel::mail {

namespace {

std::string greeting(const std::string& name) { return name.empty() ? "Hallo,\n\n" : "Hallo " + name + ",\n\n"; }

}  // namespace

Message confirmation_mail(const std::string& to, const std::string& name, const std::string& link,
                          const std::string& code) {
  return {to, "Bestätige deine E-Mail-Adresse für Brixel",
          greeting(name) +
              "willkommen bei Brixel! Bitte bestätige deine E-Mail-Adresse, damit du dich anmelden kannst.\n\n"
              "Klicke dazu auf diesen Link:\n" +
              link +
              "\n\n"
              "Oder gib diesen Bestätigungscode ein: " +
              code +
              "\n\n"
              "Link und Code gelten eine Stunde. Hast du dich nicht bei Brixel registriert, kannst du diese "
              "E-Mail einfach ignorieren.\n\n"
              "Dein Brixel-Team\n"};
}

Message recovery_mail(const std::string& to, const std::string& link, const std::string& code) {
  return {to, "Dein Code zum Zurücksetzen des Passworts",
          greeting("") +
              "du möchtest dein Brixel-Passwort zurücksetzen.\n\n"
              "Dein Bestätigungscode: " +
              code +
              "\n\n"
              "Oder öffne diesen Link:\n" +
              link +
              "\n\n"
              "Code und Link gelten eine Stunde. Warst du das nicht, ignoriere diese E-Mail einfach — "
              "dein Passwort bleibt dann unverändert.\n\n"
              "Dein Brixel-Team\n"};
}

Message signup_attempt_mail(const std::string& to, const std::string& name) {
  return {to, "Jemand wollte sich mit deiner E-Mail-Adresse registrieren",
          greeting(name) +
              "gerade hat jemand versucht, mit deiner E-Mail-Adresse ein neues Brixel-Konto anzulegen. "
              "Für diese Adresse gibt es schon ein Konto, deshalb wurde kein neues angelegt.\n\n"
              "Warst du das, melde dich einfach mit deinem Passwort an. Weißt du es nicht mehr, setze es in der "
              "App über „Passwort vergessen?“ zurück.\n\n"
              "Warst du das nicht, kannst du diese E-Mail ignorieren — an deinem Konto hat sich nichts geändert.\n\n"
              "Dein Brixel-Team\n"};
}

}  // namespace brixel::mail
