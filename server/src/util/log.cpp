#include "util/log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace brixel::log {

void line(std::string_view area, std::string_view message) {
  static std::mutex mutex;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::string text = std::string(stamp) + "." + std::to_string(1000 + millis).substr(1) + "Z [" +
                     std::string(area) + "] " + std::string(message) + "\n";
  std::lock_guard lock(mutex);
  std::fputs(text.c_str(), stderr);
}

}  // namespace brixel::log
