#include "brixel/format/format_de.hpp"

#include <cmath>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/money/money.hpp"
#include "brixel/text/js_number.hpp"

namespace brixel::format {
namespace {

std::string grouped(std::string digits) {
  std::string out;
  std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string fmtEUR(double amount) {
  if (!std::isfinite(amount)) return std::string(NONE_TEXT);
  std::string fixed = text::toFixed(std::fabs(money::roundCents(amount)), 2);  // "1234.56"
  std::size_t dot = fixed.find('.');
  bool negative = amount < 0 && fixed.find_first_not_of("0.") != std::string::npos;
  std::string out = negative ? "-" : "";
  out.append(grouped(fixed.substr(0, dot))).append(",").append(fixed, dot + 1).append(" \u20ac");
  return out;
}

std::string fmtEUR(std::optional<double> amount) {
  return amount ? fmtEUR(*amount) : std::string(NONE_TEXT);
}

std::string fmtDay(const calendar::LocalDateTime& date) { return calendar::formatDateDE(date); }

std::string fmtDay(std::string_view dateText) {
  std::string s = calendar::formatDateDE(dateText);
  return s.empty() ? std::string(NONE_TEXT) : s;
}

std::string formatDecimalComma(double value, int decimals) {
  std::string s = text::toFixed(value, decimals);
  if (auto dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
  return s;
}

std::string formatNumberDE(double value, int maxDecimals) {
  if (!std::isfinite(value)) return text::toFixed(value, 0);  // "NaN", "Infinity"
  std::string fixed = text::toFixed(std::fabs(value), maxDecimals);
  std::size_t dot = fixed.find('.');
  std::string decimals = dot == std::string::npos ? "" : fixed.substr(dot + 1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  bool negative = value < 0 && fixed.find_first_not_of("0.") != std::string::npos;
  std::string out = negative ? "-" : "";
  out += grouped(fixed.substr(0, dot));
  if (!decimals.empty()) out.append(",").append(decimals);
  return out;
}

}  // namespace brixel::format
