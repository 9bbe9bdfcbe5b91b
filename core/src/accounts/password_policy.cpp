#include "brixel/accounts/password_policy.hpp"

#include "utf8_text.hpp"

namespace brixel::accounts {

namespace {

bool is_lower(char32_t c) { return (c >= U'a' && c <= U'z') || c == U'ä' || c == U'ö' || c == U'ü' || c == U'ß'; }
bool is_upper(char32_t c) { return (c >= U'A' && c <= U'Z') || c == U'Ä' || c == U'Ö' || c == U'Ü'; }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

PasswortPruefung pruefePasswort(std::string_view passwort) {
  std::size_t length = 0;
  bool lower = false, upper = false, digit = false;
  for (std::size_t pos = 0; pos < passwort.size();) {
    char32_t c = detail::next_code_point(passwort, pos);
    ++length;
    lower = lower || is_lower(c);
    upper = upper || is_upper(c);
    digit = digit || is_digit(c);
  }

  PasswortPruefung result;
  result.anforderungen = {
      {"laenge", "10 Zeichen oder mehr", length >= static_cast<std::size_t>(PASSWORT_MINDESTLAENGE)},
      {"klein", "ein Kleinbuchstabe", lower},
      {"gross", "ein Großbuchstabe", upper},
      {"ziffer", "eine Ziffer", digit},
  };
  std::vector<const std::string*> missing;
  for (const auto& rule : result.anforderungen)
    if (!rule.erfuellt) missing.push_back(&rule.text);
  result.erfuellt = missing.empty();
  if (!missing.empty()) {
    std::string list = *missing.front();
    for (std::size_t i = 1; i < missing.size(); ++i)
      list += (i + 1 == missing.size() ? " und " : ", ") + *missing[i];
    result.fehlertext = "Es fehlt noch: " + list + ".";
  }
  return result;
}

std::string passwortRegelStand(const PasswortPruefung& pruefung) {
  if (pruefung.erfuellt) return "Alle Regeln erfüllt";
  int met = 0;
  for (const auto& rule : pruefung.anforderungen) met += rule.erfuellt ? 1 : 0;
  return std::to_string(met) + " von " + std::to_string(pruefung.anforderungen.size()) + " Regeln erfüllt";
}

}  // namespace brixel::accounts
