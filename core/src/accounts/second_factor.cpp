#include "brixel/accounts/second_factor.hpp"

#include <algorithm>

#include "utf8_text.hpp"

namespace brixel::accounts {

namespace {

// Byte ranges of the code points of `text`.
struct Piece {
  std::size_t begin, end;
  char32_t c;
};

std::vector<Piece> pieces(std::string_view text) {
  std::vector<Piece> out;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t begin = pos;
    char32_t c = detail::next_code_point(text, pos);
    out.push_back({begin, pos, c});
  }
  return out;
}

}  // namespace

std::string mfaWegName(std::string_view name, const std::vector<std::string>& vorhandene) {
  auto ps = pieces(name);
  auto first = std::find_if(ps.begin(), ps.end(), [](const Piece& p) { return !detail::is_space(p.c); });
  auto last = std::find_if(ps.rbegin(), ps.rend(), [](const Piece& p) { return !detail::is_space(p.c); }).base();
  std::string base;
  if (first < last) {
    auto cut = std::min(last, first + static_cast<std::ptrdiff_t>(MFA_NAME_MAX));
    base = std::string(name.substr(first->begin, (cut - 1)->end - first->begin));
  }
  if (base.empty()) base = MFA_NAME_STANDARD;
  auto taken = [&](const std::string& n) { return std::find(vorhandene.begin(), vorhandene.end(), n) != vorhandene.end(); };
  std::string result = base;
  for (int n = 2; taken(result); ++n) result = base + " (" + std::to_string(n) + ")";
  return result;
}

std::string zweiFaktorText(int wege) {
  if (wege <= 0) return "Nicht aktiviert — Account nur mit Passwort geschützt";
  if (wege == 1) return "Nur ein Weg eingetragen";
  return std::to_string(wege) + " Wege eingetragen";
}

std::string nurZiffern(std::string_view text, std::size_t hoechstens) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9' && out.size() < hoechstens) out += c;
  return out;
}

std::string bereinigeWiederherstellungscode(std::string_view code) {
  std::string out;
  for (const auto& p : pieces(code))
    if (!detail::is_space(p.c)) out.append(code.substr(p.begin, p.end - p.begin));
  return out;
}

}  // namespace brixel::accounts
