#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "brixel/format/format_de.hpp"
#include "numbers_internal.hpp"

namespace brixel::absences::detail {

double roundDecimals(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  // 15 significant digits drop the binary noise of the scaled value (0.15 * 10 = 1.4999…).
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value * scale);
  return std::round(std::strtod(buf, nullptr)) / scale;
}

std::string zahlText(double value) {
  std::string s = format::formatDecimalComma(roundDecimals(value, 2), 2);
  while (s.back() == '0') s.pop_back();
  if (s.back() == ',') s.pop_back();
  return s == "-0" ? "0" : s;
}

}  // namespace brixel::absences::detail
