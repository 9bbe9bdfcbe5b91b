#include "brixel/text/js_number.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace brixel::text {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips ASCII white space and the UTF-8 no-break space.
std::size_t skipSpace(std::string_view s, std::size_t i) {
  for (;;) {
    if (i < s.size() && isSpace(static_cast<unsigned char>(s[i]))) {
      ++i;
    } else if (i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xC2 &&
               static_cast<unsigned char>(s[i + 1]) == 0xA0) {
      i += 2;
    } else {
      return i;
    }
  }
}

// Length of the longest decimal literal at s[i] ([+-]? digits [. digits] [e[+-]digits]).
std::size_t decimalLiteral(std::string_view s, std::size_t i) {
  std::size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  std::size_t digits = 0;
  while (j < s.size() && isDigit(s[j])) ++j, ++digits;
  if (j < s.size() && s[j] == '.') {
    std::size_t k = j + 1;
    std::size_t frac = 0;
    while (k < s.size() && isDigit(s[k])) ++k, ++frac;
    if (digits + frac > 0) j = k, digits += frac;
  }
  if (digits == 0) return 0;
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < s.size() && isDigit(s[k])) {
      while (k < s.size() && isDigit(s[k])) ++k;
      j = k;
    }
  }
  return j - i;
}

double toDouble(std::string_view lit) {
  std::string buf(lit);
  return std::strtod(buf.c_str(), nullptr);
}

// "Infinity" with optional sign at s[i]; returns length or 0.
std::size_t infinityLiteral(std::string_view s, std::size_t i, double& out) {
  std::size_t j = i;
  double sign = 1;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) sign = s[j++] == '-' ? -1 : 1;
  if (s.substr(j, 8) == "Infinity") {
    out = sign * std::numeric_limits<double>::infinity();
    return j + 8 - i;
  }
  return 0;
}

}  // namespace

std::string_view trim(std::string_view s) {
  std::size_t b = skipSpace(s, 0);
  std::size_t e = s.size();
  while (e > b) {
    if (isSpace(static_cast<unsigned char>(s[e - 1]))) {
      --e;
    } else if (e >= b + 2 && static_cast<unsigned char>(s[e - 2]) == 0xC2 &&
               static_cast<unsigned char>(s[e - 1]) == 0xA0) {
      e -= 2;
    } else {
      break;
    }
  }
  return s.substr(b, e - b);
}

double readNumber(std::string_view s) {
  std::string_view t = trim(s);
  if (t.empty()) return 0;
  double inf = 0;
  if (infinityLiteral(t, 0, inf) == t.size()) return inf;
  std::size_t n = decimalLiteral(t, 0);
  if (n == 0 || n != t.size()) return kNaN;
  return toDouble(t);
}

double readLeadingInt(std::string_view s) {
  std::size_t i = skipSpace(s, 0);
  std::size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  std::size_t d = j;
  while (d < s.size() && isDigit(s[d])) ++d;
  if (d == j) return kNaN;
  return toDouble(s.substr(i, d - i));
}

double readLeadingFloat(std::string_view s) {
  std::size_t i = skipSpace(s, 0);
  double inf = 0;
  if (infinityLiteral(s, i, inf) > 0) return inf;
  std::size_t n = decimalLiteral(s, i);
  if (n == 0) return kNaN;
  return toDouble(s.substr(i, n));
}

double roundHalfUp(double x) {
  if (!std::isfinite(x)) return x;
  double f = std::floor(x);
  return (x - f >= 0.5) ? f + 1 : f;
}

std::string toFixed(double x, int digits) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  if (digits < 0) digits = 0;
  if (digits > 20) digits = 20;
  bool neg = std::signbit(x) && x != 0;
  double a = std::fabs(x);
  // Enough extra digits that the digit after the cut and any tie are exact
  // for every value the app formats.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", digits + 30, a);
  std::string s(buf);
  std::size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot);
  std::string frac = s.substr(dot + 1);
  std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(digits));
  if (frac[static_cast<std::size_t>(digits)] >= '5') {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9') kept[static_cast<std::size_t>(k--)] = '0';
    if (k < 0) kept.insert(kept.begin(), '1');
    else ++kept[static_cast<std::size_t>(k)];
  }
  std::size_t intLen = kept.size() - static_cast<std::size_t>(digits);
  std::string out = kept.substr(0, intLen);
  if (digits > 0) out.append(".").append(kept, intLen);
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  std::string result(neg && !allZero ? "-" : "");
  return result.append(out);
}

}  // namespace brixel::text
