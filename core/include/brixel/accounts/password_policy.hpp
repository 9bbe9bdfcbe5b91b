#pragma once
#include <string>
#include <string_view>
#include <vector>

// The password rules every password form and the server apply.
namespace brixel::accounts {

inline constexpr int PASSWORT_MINDESTLAENGE = 10;
inline constexpr int PASSWORT_FRIST_TAGE = 30;
inline constexpr std::string_view PASSWORT_HINWEIS = "Mind. 10 Zeichen, Groß- und Kleinbuchstaben, eine Ziffer";
inline constexpr std::string_view PASSWORT_PLATZHALTER = "Mind. 10 Zeichen";

struct PasswortAnforderung {
  std::string id;  // "laenge", "klein", "gross", "ziffer"
  std::string text;
  bool erfuellt = false;
};

struct PasswortPruefung {
  std::vector<PasswortAnforderung> anforderungen;  // always the four rules, in this order
  bool erfuellt = false;
  std::string fehlertext;  // empty when every rule is met
};

// `passwort` is UTF-8; its length counts characters (code points), not bytes.
PasswortPruefung pruefePasswort(std::string_view passwort);

// The count line of the rule display: "Alle Regeln erfüllt" or "<n> von 4 Regeln erfüllt".
std::string passwortRegelStand(const PasswortPruefung& pruefung);

}  // namespace brixel::accounts
