#include "db/postgres_pipeline.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "db/postgres_rows.hpp"

namespace brixel::db::pg {

namespace asio = boost::asio;

namespace {

// Prepared statements kept per connection; further shapes run unnamed.
constexpr std::size_t max_prepared = 512;

}  // namespace

// Suspends the calling coroutine until the handler left in `slot` is invoked.
auto Pipeline::suspend_into(std::unique_ptr<Resume>& slot) {
  return asio::async_initiate<const asio::use_awaitable_t<>&, void()>(
      [&slot](auto handler) {
        using Handler = decltype(handler);
        struct Holder final : Resume {
          explicit Holder(Handler h) : handler(std::move(h)) {}
          void operator()() override { std::move(handler)(); }
          Handler handler;
        };
        slot = std::make_unique<Holder>(std::move(handler));
      },
      asio::use_awaitable);
}

Pipeline::Pipeline(asio::io_context& loop, std::string url) : loop_(loop), url_(std::move(url)) {}

Pipeline::~Pipeline() {
  // A waiting request's handler owns its coroutine, which holds the request: dropping the
  // handler ends both.
  std::deque<Request*> waiting;
  waiting.swap(pending_);
  for (Request* request : waiting) std::unique_ptr<Resume> ended = std::move(request->resume);
  if (socket_) socket_->release();
  if (connection_) PQfinish(connection_);
}

void Pipeline::connect() {
  PGconn* connection = PQconnectdb(url_.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    DbError error("08001", std::string("could not connect to the database: ") + PQerrorMessage(connection));
    PQfinish(connection);
    throw error;
  }
  PGresult* result = PQexec(connection, session_settings);
  bool ready = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  if (!ready || PQsetnonblocking(connection, 1) != 0 || PQenterPipelineMode(connection) != 1) {
    DbError error("08006", std::string("could not prepare the database connection: ") + PQerrorMessage(connection));
    PQfinish(connection);
    throw error;
  }
  connection_ = connection;
  socket_.emplace(loop_, PQsocket(connection_));
  ++generation_;
}

void Pipeline::send(Request& request, const std::string& sql, const Params& params) {
  TextParams texts(params);
  const std::string* name = nullptr;
  bool sent = true;
  if (auto found = prepared_.find(sql); found != prepared_.end()) {
    name = &found->second;
  } else if (prepared_.size() < max_prepared) {
    std::string fresh = "a" + std::to_string(next_statement_++);
    sent = PQsendPrepare(connection_, fresh.c_str(), number_placeholders(sql).c_str(), texts.size(), nullptr) == 1;
    if (sent) {
      name = &prepared_.emplace(sql, std::move(fresh)).first->second;
      request.introduced = sql;
    }
  }
  if (sent)
    sent = name ? PQsendQueryPrepared(connection_, name->c_str(), texts.size(), texts.values(), nullptr, nullptr, 0) == 1
                : PQsendQueryParams(connection_, number_placeholders(sql).c_str(), texts.size(), nullptr,
                                    texts.values(), nullptr, nullptr, 0) == 1;
  if (!sent || PQpipelineSync(connection_) != 1) throw error_from(nullptr, connection_);
}

asio::awaitable<void> Pipeline::stream(const std::string& sql, const Params& params,
                                       const std::function<void(const RowView&)>& row) {
  if (!connection_) connect();
  Request request;
  try {
    send(request, sql, params);
  } catch (const DbError& error) {
    fail_all(error);
    throw;
  }
  pending_.push_back(&request);
  send_later();
  if (!request.done) co_await suspend_into(request.resume);
  if (request.error) {
    if (request.result) PQclear(request.result);
    throw *request.error;
  }
  if (!request.result) throw DbError("08006", "the database answered without a result");
  try {
    each_row(request.result, row);
  } catch (...) {
    PQclear(request.result);
    throw;
  }
  PQclear(request.result);
}

// Sends once the loop has run what else is ready, so that those requests' statements join.
void Pipeline::send_later() {
  if (send_posted_) return;
  send_posted_ = true;
  asio::post(loop_, [this, generation = generation_] {
    send_posted_ = false;
    if (generation == generation_ && connection_) start_io();
  });
}

void Pipeline::start_io() {
  if (!reading_) {
    reading_ = true;
    asio::co_spawn(loop_, read_results(generation_), asio::detached);
  }
  if (!flushing_) {
    int state = PQflush(connection_);
    if (state < 0) return fail_all(error_from(nullptr, connection_));
    if (state == 1) {
      flushing_ = true;
      asio::co_spawn(loop_, flush(generation_), asio::detached);
    }
  }
}

asio::awaitable<void> Pipeline::flush(std::uint64_t generation) {
  for (;;) {
    auto [error] = co_await socket_->async_wait(asio::posix::stream_descriptor::wait_write,
                                                 asio::as_tuple(asio::use_awaitable));
    if (generation != generation_) co_return;
    if (error) co_return fail_all(DbError("08006", "connection to the database lost: " + error.message()));
    int state = PQflush(connection_);
    if (state < 0) co_return fail_all(error_from(nullptr, connection_));
    if (state == 0) break;
  }
  flushing_ = false;
}

asio::awaitable<void> Pipeline::read_results(std::uint64_t generation) {
  while (!pending_.empty()) {
    if (!collect()) co_return fail_all(DbError("08006", "the database connection is out of step"));
    if (pending_.empty()) break;
    auto [error] = co_await socket_->async_wait(asio::posix::stream_descriptor::wait_read,
                                                 asio::as_tuple(asio::use_awaitable));
    if (generation != generation_) co_return;
    if (error) co_return fail_all(DbError("08006", "connection to the database lost: " + error.message()));
    if (PQconsumeInput(connection_) != 1) co_return fail_all(error_from(nullptr, connection_));
  }
  reading_ = false;
}

bool Pipeline::collect() {
  int empty_in_a_row = 0;
  while (!pending_.empty() && !PQisBusy(connection_)) {
    PGresult* result = PQgetResult(connection_);
    Request& front = *pending_.front();
    if (!result) {
      // The end of one statement's results; twice in a row means nothing more is coming.
      if (++empty_in_a_row > 1) return false;
      continue;
    }
    empty_in_a_row = 0;
    switch (PQresultStatus(result)) {
      case PGRES_PIPELINE_SYNC:
        PQclear(result);
        pending_.pop_front();
        finish(front);
        break;
      case PGRES_TUPLES_OK:
        if (front.result) PQclear(front.result);
        front.result = result;
        break;
      case PGRES_FATAL_ERROR:
        if (!front.error) front.error = error_from(result, connection_);
        PQclear(result);
        break;
      default:  // the prepare's acknowledgement, or a statement skipped after an error
        PQclear(result);
    }
  }
  return true;
}

void Pipeline::finish(Request& request) {
  if (request.error && !request.introduced.empty()) prepared_.erase(request.introduced);
  request.done = true;
  // Resumed from the loop, not from inside this pipeline's own bookkeeping.
  if (request.resume) asio::post(loop_, [resume = std::move(request.resume)] { (*resume)(); });
}

void Pipeline::fail_all(const DbError& error) {
  std::deque<Request*> failed;
  failed.swap(pending_);
  for (Request* request : failed) {
    if (!request->error) request->error = error;
    finish(*request);
  }
  // Start over with a new connection on the next request.
  if (socket_) {
    socket_->release();
    socket_.reset();
  }
  if (connection_) PQfinish(connection_);
  connection_ = nullptr;
  prepared_.clear();
  ++generation_;
  send_posted_ = reading_ = flushing_ = false;
}

}  // namespace brixel::db::pg
