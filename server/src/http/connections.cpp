#include "http/connections.hpp"

#include <sys/resource.h>

#include <algorithm>

namespace brixel::http {

namespace {
constexpr std::size_t descriptor_reserve = 64;
}

ConnectionSlot::~ConnectionSlot() {
  std::lock_guard lock(table_.mutex_);
  if (waiting_at_) table_.waiting_.erase(*waiting_at_);
  --table_.open_;
}

void ConnectionSlot::set_waiting(bool waiting) {
  std::lock_guard lock(table_.mutex_);
  if (waiting && !waiting_at_) {
    waiting_at_ = table_.waiting_.insert(table_.waiting_.end(), this);
  } else if (!waiting && waiting_at_) {
    table_.waiting_.erase(*waiting_at_);
    waiting_at_.reset();
  }
}

std::unique_ptr<ConnectionSlot> ConnectionTable::admit(std::function<void()> close) {
  std::lock_guard lock(mutex_);
  if (open_ >= cap_) {
    if (waiting_.empty()) return nullptr;
    ConnectionSlot* oldest = waiting_.front();
    waiting_.pop_front();
    oldest->waiting_at_.reset();
    oldest->close_();
  }
  ++open_;
  return std::unique_ptr<ConnectionSlot>(new ConnectionSlot(*this, std::move(close)));
}

std::size_t default_connection_cap() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65536;
  auto files = static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
  return std::max<std::size_t>(1, files > 2 * descriptor_reserve ? files - descriptor_reserve : files / 2);
}

}  // namespace brixel::http
