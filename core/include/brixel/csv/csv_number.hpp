#pragma once
// The tolerant number reader of imports and typed quantities: decimal comma or point,
// thousands grouping, currency signs and units around the number.
#include <optional>
#include <string_view>

namespace brixel::csv {

// "1.250" -> 1250, "1,5" -> 1.5, "1.234,56 €" -> 1234.56, "-3,5" -> -3.5;
// nothing when no number remains.
std::optional<double> parseCsvNumber(std::optional<std::string_view> value);

}  // namespace brixel::csv
