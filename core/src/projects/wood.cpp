/*
 * Formats wood list measures and quantities and totals wood items per species.
 */
#include "brixel/projects/wood.hpp"

#include <algorithm>
#include <cmath>

#include "brixel/format/format_de.hpp"

namespace brixel::projects {
namespace {

// Entered volumes and measures carry at most three decimals (litres, millimetres).
std::string zahl(double n) { return format::formatNumberDE(n, 3); }

// Missing, zero, NaN and infinite measures all count as not set and are left out of the text.
bool gesetzt(const std::optional<double>& v) { return v && std::isfinite(*v) && *v != 0; }

}  // namespace

std::string holzMassText(std::optional<double> staerkeCm, std::optional<double> laengeM) {
  std::string out;
  if (gesetzt(staerkeCm)) out = zahl(*staerkeCm) + " cm";
  // The length is joined with " × " only when a thickness came first, otherwise it stands alone.
  if (gesetzt(laengeM)) out.append(out.empty() ? "" : " × ").append(zahl(*laengeM)).append(" m");
  return out;
}

std::string holzMengeText(double stueckzahl, double festmeter) {
  return zahl(stueckzahl) + " Stk · " + zahl(festmeter) + " Fm";
}

std::vector<HolzSumme> holzSummen(const std::vector<HolzPosten>& posten) {
  std::vector<HolzSumme> sums;
  for (const auto& p : posten) {
    // Species are grouped by exact string match, in the order they first appear.
    auto it = std::find_if(sums.begin(), sums.end(), [&](const HolzSumme& s) { return s.baumart == p.baumart; });
    if (it == sums.end()) it = sums.insert(sums.end(), HolzSumme{p.baumart, 0, 0});
    it->festmeter += p.festmeter;
    it->stueckzahl += p.stueckzahl;
  }
  // Sorted by volume, largest first; stable_sort keeps first-seen order for equal volumes.
  std::stable_sort(sums.begin(), sums.end(),
                   [](const HolzSumme& a, const HolzSumme& b) { return a.festmeter > b.festmeter; });
  return sums;
}

}  // namespace brixel::projects
