#pragma once
#include <string>
#include <string_view>
#include <vector>

// Names and texts of the second-factor ways, and the cleaning of typed codes.
namespace brixel::accounts {

inline constexpr std::size_t MFA_NAME_MAX = 40;
inline constexpr std::string_view MFA_NAME_STANDARD = "Authenticator";

// Trimmed, cut to 40 characters, "Authenticator" when empty; a name taken already gets
// " (2)", " (3)" … until it is unique.
std::string mfaWegName(std::string_view name, const std::vector<std::string>& vorhandene);

// "Nicht aktiviert — …", "Nur ein Weg eingetragen" or "<n> Wege eingetragen".
std::string zweiFaktorText(int wege);

// What a code field keeps of typed or pasted text: the digits, at most `hoechstens`.
std::string nurZiffern(std::string_view text, std::size_t hoechstens);

// A recovery code as sent to the server: every space removed (codes are typed in groups).
std::string bereinigeWiederherstellungscode(std::string_view code);

}  // namespace brixel::accounts
