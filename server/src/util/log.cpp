#include "util/log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace brixel::log {

void line(std::string_view area, std::string_view message) {
  static std::mutex mutex;
  // Each thread formats into its own buffer; the date part is redone once a second.
  thread_local std::string text;
  thread_local std::time_t stamped = -1;
  thread_local char stamp[32];
  thread_local std::size_t stamp_size = 0;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  if (seconds != stamped) {
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    stamp_size = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    stamped = seconds;
  }
  text.assign(stamp, stamp_size);
  text += '.';
  text += static_cast<char>('0' + millis / 100);
  text += static_cast<char>('0' + millis / 10 % 10);
  text += static_cast<char>('0' + millis % 10);
  text += "Z [";
  text += area;
  text += "] ";
  text += message;
  text += '\n';
  std::lock_guard lock(mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace brixel::log
