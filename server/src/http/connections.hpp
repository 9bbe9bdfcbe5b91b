#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace brixel::http {

class ConnectionTable;

// A connection's place in the table; destroying it frees the place.
class ConnectionSlot {
 public:
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ~ConnectionSlot();
  // While a connection waits for a request (no complete header yet) it may be closed
  // to make room for a newcomer.
  void set_waiting(bool waiting);

 private:
  friend class ConnectionTable;
  ConnectionSlot(ConnectionTable& table, std::function<void()> close)
      : table_(table), close_(std::move(close)) {}
  ConnectionTable& table_;
  std::function<void()> close_;
  std::optional<std::list<ConnectionSlot*>::iterator> waiting_at_;  // guarded by the table's lock
};

// Open connections, HTTP and WebSocket, counted against a cap. At the cap a newcomer
// takes the place of the connection that has waited longest for a request; when none
// is waiting, the newcomer is refused.
class ConnectionTable {
 public:
  explicit ConnectionTable(std::size_t cap) : cap_(cap) {}
  // `close` asks the connection to end; it is called under the table's lock, so it may
  // only post work to the connection's executor. Null when the table is full.
  std::unique_ptr<ConnectionSlot> admit(std::function<void()> close);
  std::size_t cap() const { return cap_; }

 private:
  friend class ConnectionSlot;
  std::mutex mutex_;
  std::size_t cap_;
  std::size_t open_ = 0;
  std::list<ConnectionSlot*> waiting_;  // longest waiting first
};

// The process's open-file limit less a reserve for the database, stored files and mail.
std::size_t default_connection_cap();

}  // namespace brixel::http
