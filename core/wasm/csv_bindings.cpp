// Readers of imported and typed values (core/csv).
#include <emscripten/bind.h>

#include "brixel/csv/csv_number.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

EMSCRIPTEN_BINDINGS(brixel_csv) {
  // Takes the value as text (null for none); answers a number or null.
  emscripten::function("parseCsvNumber", optional_override([](val value) {
    std::optional<std::string> text;
    if (value.isString()) text = value.as<std::string>();
    auto n = csv::parseCsvNumber(text ? std::optional<std::string_view>(*text) : std::nullopt);
    return n ? val(*n) : val::null();
  }));
}
