#include "brixel/csv/csv_number.hpp"

#include <cmath>
#include <string>

#include "brixel/text/js_number.hpp"

namespace brixel::csv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string without(std::string_view s, char drop) {
  std::string out;
  for (char c : s) {
    if (c != drop) out.push_back(c);
  }
  return out;
}

}  // namespace

std::optional<double> parseCsvNumber(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  std::string kept;
  for (char c : *value) {
    if (isDigit(c) || c == '.' || c == ',' || c == '-' || c == '+') kept.push_back(c);
  }
  if (kept.empty()) return std::nullopt;
  const bool negative = kept.front() == '-';
  std::string s;
  for (char c : kept) {
    if (c != '-' && c != '+') s.push_back(c);
  }
  if (s.empty()) return std::nullopt;

  const auto comma = s.rfind(','), point = s.rfind('.');
  if (comma != std::string::npos && point != std::string::npos) {
    const char decimal = comma > point ? ',' : '.';
    s = without(s, decimal == ',' ? '.' : ',');
    for (char& c : s) {
      if (c == decimal) c = '.';
    }
  } else if (comma != std::string::npos) {
    if (s.find(',') != comma)
      s = without(s, ',');  // several: thousands grouping
    else
      s[comma] = '.';
  } else if (point != std::string::npos) {
    if (s.find('.') != point || s.size() - point - 1 == 3) s = without(s, '.');  // 1.250 reads 1250
  }

  const double v = text::readNumber(s);
  if (!std::isfinite(v)) return std::nullopt;
  return negative && v != 0 ? -v : v;
}

}  // namespace brixel::csv
