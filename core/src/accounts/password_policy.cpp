#include "brixel/accounts/password_policy.hpp"

namespace brixel::accounts {

namespace {

// Next code point of UTF-8 text; a malformed byte counts as one character of its own.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0) {
    ++pos;
    return lead;
  }
  char32_t cp = lead & (0x3F >> extra);
  for (std::size_t i = 1; i <= extra; ++i) {
    if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

bool is_lower(char32_t c) { return (c >= U'a' && c <= U'z') || c == U'ä' || c == U'ö' || c == U'ü' || c == U'ß'; }
bool is_upper(char32_t c) { return (c >= U'A' && c <= U'Z') || c == U'Ä' || c == U'Ö' || c == U'Ü'; }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

PasswortPruefung pruefePasswort(std::string_view passwort) {
  std::size_t length = 0;
  bool lower = false, upper = false, digit = false;
  for (std::size_t pos = 0; pos < passwort.size();) {
    char32_t c = next_code_point(passwort, pos);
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

}  // namespace brixel::accounts
