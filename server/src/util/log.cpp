#include "util/log.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

namespace brixel::log {

namespace {

void write_all(const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Lines are collected under a short lock and written by one thread, so request threads never
// wait for the file or for each other's writes. A line wakes the writer at once; request lines
// only wake it when nothing is pending, and it then gathers them for a few milliseconds, so a
// busy server writes a few hundred times a second instead of once per request. At exit whatever
// is left is written at once.
constexpr auto gather_time = std::chrono::milliseconds(5);
constexpr std::size_t gather_bytes = 64 * 1024;

class Writer {
 public:
  static Writer& instance() {
    // Never destroyed: lines logged while other statics are torn down still find it.
    static Writer* writer = [] {
      auto* created = new Writer;
      std::atexit([] { instance().finish(); });
      return created;
    }();
    return *writer;
  }

  void add(std::string_view line, bool at_once) {
    std::unique_lock lock(mutex_);
    if (finished_) {
      pending_.assign(line);
      write_all(pending_);
      pending_.clear();
      return;
    }
    bool first = pending_.empty();
    pending_.append(line);
    urgent_ = urgent_ || at_once;
    bool wake = waiting_ && (at_once || first);
    lock.unlock();
    if (wake) wake_.notify_one();
  }

 private:
  Writer() : thread_([this] { run(); }) { thread_.detach(); }

  void run() {
    std::string out;
    std::unique_lock lock(mutex_);
    for (;;) {
      waiting_ = true;
      idle_.notify_all();
      wake_.wait(lock, [&] { return !pending_.empty() && !finished_; });
      wake_.wait_for(lock, gather_time, [&] { return urgent_ || pending_.size() >= gather_bytes || finished_; });
      if (finished_) continue;
      waiting_ = false;
      urgent_ = false;
      out.swap(pending_);
      lock.unlock();
      write_all(out);
      out.clear();
      lock.lock();
    }
  }

  // Waits until the writer thread is between writes, then writes the rest itself.
  void finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return waiting_; });
    finished_ = true;
    write_all(pending_);
    pending_.clear();
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::string pending_;
  bool waiting_ = false, urgent_ = false, finished_ = false;
  std::thread thread_;
};

void format_and_add(std::string_view area, std::string_view message, bool at_once) {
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
  Writer::instance().add(text, at_once);
}

}  // namespace

void line(std::string_view area, std::string_view message) { format_and_add(area, message, true); }

void request_line(std::string_view area, std::string_view message) { format_and_add(area, message, false); }

}  // namespace brixel::log
