#pragma once
// Minutes shown as hours.
#include <string>

namespace brixel::timecalc {

// 480 -> "8h", 450 -> "7:30h", 5 -> "0:05h", -75 -> "-1:15h", 0 -> "0h".
std::string formatHours(int minutes);

// Balance (Ist - Soll): 0 -> "±0:00h", else "+7:30h" / "-8h".
std::string formatBalance(int minutes);

// Yearly overtime estimate: "+" for >= 0, U+2212 "−" below 0, then the hour
// text of the rounded absolute value.
std::string formatOvertimeEstimate(double minutes);

// minutes / 60 with `decimals` decimals and a decimal comma: 450 -> "7,50" (2), "7,5" (1).
std::string formatDecimalHours(double minutes, int decimals = 2);

// "7h 05min"; negative input shows as "0h 00min".
std::string formatDuration(int minutes);

}  // namespace brixel::timecalc
