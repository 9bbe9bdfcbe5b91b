#pragma once
#include <boost/asio/awaitable.hpp>
#include <functional>
#include <string>

#include "db/value.hpp"

namespace brixel::db {

// Single read statements that do not block the calling event loop: the loop goes on serving
// other connections meanwhile, and the statements of several requests travel to the engine
// together (PostgreSQL's pipeline mode).
class AsyncReads {
 public:
  virtual ~AsyncReads() = default;
  // Runs one statement on a snapshot of its own and hands its rows to `row` on the calling
  // loop; throws DbError like Session::stream. Must be awaited on a single-threaded loop.
  virtual boost::asio::awaitable<void> stream(const std::string& sql, const Params& params,
                                              const std::function<void(const RowView&)>& row) = 0;
};

}  // namespace brixel::db
