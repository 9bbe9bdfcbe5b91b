#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace brixel::host {

// Labels of secondary windows: "brixel-" + epoch milliseconds + "-" + a counter
// that starts at 1 for each run, so two windows in one millisecond differ.
class LabelGenerator {
 public:
  using Clock = std::function<std::int64_t()>;
  LabelGenerator();
  explicit LabelGenerator(Clock now_ms);

  std::string next();

 private:
  Clock now_ms_;
  std::uint64_t counter_ = 0;
};

}  // namespace brixel::host
