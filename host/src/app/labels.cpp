#include "app/labels.hpp"

#include <chrono>

namespace brixel::host {

LabelGenerator::LabelGenerator()
    : LabelGenerator([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      }) {}

LabelGenerator::LabelGenerator(Clock now_ms) : now_ms_(std::move(now_ms)) {}

std::string LabelGenerator::next() {
  return "brixel-" + std::to_string(now_ms_()) + "-" + std::to_string(++counter_);
}

}  // namespace brixel::host
