#pragma once
#include <libpq-fe.h>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "db/database.hpp"

namespace brixel::db::pg {

// One PostgreSQL connection in pipeline mode, owned by one event loop. Each statement is queued
// with its own Sync, so a failing statement fails only its own request; what the loop's ready
// connections ask for in one turn goes out in one send, and results come back in order and wake
// their requests. The connection opens on first use and again after it broke.
class Pipeline {
 public:
  Pipeline(boost::asio::io_context& loop, std::string url);
  ~Pipeline();
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  boost::asio::awaitable<void> stream(const std::string& sql, const Params& params,
                                      const std::function<void(const RowView&)>& row);

 private:
  // Resumes a waiting coroutine; owns it until then.
  struct Resume {
    virtual ~Resume() = default;
    virtual void operator()() = 0;
  };
  struct Request {
    std::unique_ptr<Resume> resume;  // set while the request waits
    PGresult* result = nullptr;
    std::optional<DbError> error;
    std::string introduced;  // the statement this request prepared, forgotten if it fails
    bool done = false;
  };

  void connect();
  void send(Request& request, const std::string& sql, const Params& params);
  static auto suspend_into(std::unique_ptr<Resume>& slot);
  void send_later();
  void start_io();
  boost::asio::awaitable<void> read_results(std::uint64_t generation);
  boost::asio::awaitable<void> flush(std::uint64_t generation);
  // Takes every result that has arrived; false when the connection is out of step.
  bool collect();
  void finish(Request& request);
  void fail_all(const DbError& error);

  boost::asio::io_context& loop_;
  std::string url_;
  PGconn* connection_ = nullptr;
  std::optional<boost::asio::posix::stream_descriptor> socket_;
  std::uint64_t generation_ = 0;  // one per opened connection
  bool send_posted_ = false, reading_ = false, flushing_ = false;
  std::deque<Request*> pending_;
  std::unordered_map<std::string, std::string> prepared_;  // SQL → statement name
  std::uint64_t next_statement_ = 0;
};

}  // namespace brixel::db::pg
