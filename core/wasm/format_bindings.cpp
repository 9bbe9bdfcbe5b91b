// German number, currency and date texts (core/format).
#include <emscripten/bind.h>

#include "brixel/format/format_de.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

EMSCRIPTEN_BINDINGS(brixel_format) {
  emscripten::function("fmtEUR", optional_override([](val amount) {
    // Any value that is not a number, such as null, undefined or text, goes to fmtEUR as an empty
    // optional.
    return amount.isNumber() ? format::fmtEUR(amount.as<double>()) : format::fmtEUR(std::optional<double>());
  }));
  emscripten::function("fmtDay", optional_override([](val d) {
    // Null and undefined give NONE_TEXT at once. Any other value goes to withDateOrText, and the
    // generic lambda calls fmtDay with whatever date type that helper supplies.
    if (d.isNull() || d.isUndefined()) return std::string(format::NONE_TEXT);
    return withDateOrText(d, [](auto date) { return format::fmtDay(date); });
  }));
  emscripten::function("formatDecimalComma", &format::formatDecimalComma);
}
