// Month closures and the lock test (core/closures).
#include <emscripten/bind.h>

#include "brixel/closures/closures.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

std::vector<closures::MonthClosure> closuresFrom(const val& list) {
  return listFrom(list, [](const val& c, unsigned) {
    closures::MonthClosure m;
    m.id = strField(c, "id");
    m.user_id = strField(c, "user_id");
    m.year = static_cast<int>(numField(c, "year", 0));
    m.month = static_cast<int>(numField(c, "month", 0));
    return m;
  });
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_closures) {
  emscripten::function("closureKey", optional_override([](std::string userId, int year, int month) {
    return closures::closureKey(userId, year, month);
  }));
  emscripten::function("isMonthLocked", optional_override([](val list, std::string userId, val date, bool enabled) {
    auto cs = closuresFrom(list);
    return withDateOrText(date, [&](auto d) { return closures::isMonthLocked(cs, userId, d, enabled); });
  }));
  emscripten::function("findClosureIndex", optional_override([](val list, std::string userId, int year, int month) {
    auto i = closures::findClosureIndex(closuresFrom(list), userId, year, month);
    return i ? static_cast<int>(*i) : -1;
  }));
}
