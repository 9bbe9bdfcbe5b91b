#pragma once
// German number, currency and date texts shared by screens, documents and files.
#include <optional>
#include <string>
#include <string_view>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::format {

// Shown for a missing amount or date: U+2013 "–".
inline constexpr std::string_view NONE_TEXT = "\u2013";

// 1234.56 -> "1.234,56 €", -1234.56 -> "-1.234,56 €"; rounded with
// money::roundCents; NaN, infinity or none -> "–".
std::string fmtEUR(double amount);
std::string fmtEUR(std::optional<double> amount);

// "05.01.2026"; a text must be "YYYY-MM-DD", otherwise "–".
std::string fmtDay(const calendar::LocalDateTime& date);
std::string fmtDay(std::string_view dateText);

// Fixed decimals with a decimal comma, no grouping: (7.5, 2) -> "7,50".
// Exact ties round away from zero; NaN -> "NaN".
std::string formatDecimalComma(double value, int decimals);

// Grouped, decimal comma, at most `maxDecimals` decimals, no trailing zeros:
// (1234.5, 3) -> "1.234,5", (2.0, 3) -> "2". NaN -> "NaN",
// infinity -> "Infinity".
std::string formatNumberDE(double value, int maxDecimals);

}  // namespace brixel::format
