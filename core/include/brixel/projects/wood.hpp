#pragma once
// The wood list ("Holzliste"): choice lists, line texts and the per-species sums.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::projects {

inline constexpr std::array<std::string_view, 13> BAUMARTEN = {
    "Fichte", "Kiefer", "Buche", "Eiche", "Lärche", "Douglasie", "Tanne",
    "Esche",  "Ahorn",  "Birke", "Erle",  "Pappel", "Robinie"};
inline constexpr std::array<std::string_view, 6> SORTEN = {"Stammholz",   "Industrieholz", "Energieholz",
                                                           "Schichtholz", "Palette",       "Sonstiges"};
inline constexpr std::array<std::string_view, 6> GUETEKLASSEN = {"A", "B", "C", "D", "IN", "IS"};

// "30 cm × 4,5 m"; a measure that is missing or 0 is left out ("" when both are).
std::string holzMassText(std::optional<double> staerkeCm, std::optional<double> laengeM);
// "3 Stk · 1,25 Fm"
std::string holzMengeText(double stueckzahl, double festmeter);

struct HolzPosten {
  std::string baumart;
  double stueckzahl = 1;
  double festmeter = 0;
};

struct HolzSumme {
  std::string baumart;
  double festmeter = 0;
  double stueckzahl = 0;
};

// Sums per species, largest volume first; equal volumes keep the order of first appearance.
std::vector<HolzSumme> holzSummen(const std::vector<HolzPosten>& posten);

}  // namespace brixel::projects
