#pragma once
// Number readers and writers with the exact semantics the web app relies on
// (Number(), parseInt(), parseFloat(), Math.round(), toFixed()).
#include <string>
#include <string_view>

namespace brixel::text {

// Whole text as a number; surrounding white space ignored, empty text is 0,
// anything else unreadable is NaN.
double readNumber(std::string_view s);

// Leading decimal integer (sign allowed) after white space; NaN if none.
double readLeadingInt(std::string_view s);

// Leading decimal number after white space ("30.5 min" -> 30.5); NaN if none.
double readLeadingFloat(std::string_view s);

// Nearest integer, halves towards +infinity (-2.5 -> -2). NaN stays NaN.
double roundHalfUp(double x);

// Fixed-point text with `digits` decimals (0..20), exact ties away from zero
// (like toFixed, but never exponent form and no "-0.00"),
// '.' as separator. NaN -> "NaN".
std::string toFixed(double x, int digits);

std::string_view trim(std::string_view s);

}  // namespace brixel::text
