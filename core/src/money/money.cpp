#include "brixel/money/money.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brixel::money {

double roundCents(double amount) {
  if (!std::isfinite(amount) || amount == 0) return amount;
  double a = std::fabs(amount);
  if (a >= 1e15) return amount;  // beyond cent resolution of a double
  // 15 significant digits give back the decimal the amount was meant to be.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde±XX
  char* e = std::strchr(buf, 'e');
  int exp10 = std::atoi(e + 1);
  unsigned long long digits = 0;
  for (char* p = buf; p < e; ++p) {
    if (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<unsigned>(*p - '0');
  }
  // value = digits * 10^(exp10 - 14); cents = digits * 10^(exp10 - 12)
  int drop = 12 - exp10;
  unsigned long long cents = 0;
  if (drop <= 0) {
    cents = digits;
    for (int k = 0; k < -drop; ++k) cents *= 10;
  } else if (drop <= 16) {
    unsigned long long p = 1;
    for (int k = 0; k < drop; ++k) p *= 10;
    cents = digits / p;
    if (digits % p >= p / 2) ++cents;
  }
  double r = static_cast<double>(cents) / 100.0;
  return amount < 0 ? -r : r;
}

}  // namespace brixel::money
