#pragma once
// Day and hour figures of the absence counters.
#include <string>

namespace brixel::absences::detail {

// Rounds half away from zero at `decimals`, reading the value as the decimal it stands for
// (1.2 / 8 = 0.15 -> 0.2 at one decimal).
double roundDecimals(double value, int decimals);

// German number with at most two decimals and no trailing zeros: 2.5 -> "2,5", 3 -> "3".
std::string zahlText(double value);

}  // namespace brixel::absences::detail
