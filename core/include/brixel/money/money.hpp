#pragma once
// The one rounding rule for money.

namespace brixel::money {

// Rounds to cents, halves away from zero, reading the amount as the shortest
// decimal it stands for (1.005 -> 1.01, -2.675 -> -2.68). NaN and infinity
// pass through unchanged.
double roundCents(double amount);

}  // namespace brixel::money
