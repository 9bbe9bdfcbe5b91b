// Money rounding (core/money).
#include <emscripten/bind.h>

#include "brixel/money/money.hpp"

EMSCRIPTEN_BINDINGS(brixel_money) {
  // Bound directly, with no conversion wrapper between JS and the core.
  emscripten::function("roundCents", &brixel::money::roundCents);
}
