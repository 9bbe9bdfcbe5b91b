#include <libpq-fe.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <boost/asio/execution/context.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/query.hpp>
#include <boost/asio/this_coro.hpp>

#include "db/async_reads.hpp"
#include "db/database.hpp"
#include "db/postgres_pipeline.hpp"
#include "db/postgres_rows.hpp"
#include "util/log.hpp"

namespace brixel::db {

namespace {

using namespace pg;

class PgConnection final : public Session {
 public:
  explicit PgConnection(const std::string& url) {
    connection_ = PQconnectdb(url.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
      std::string message = PQerrorMessage(connection_);
      PQfinish(connection_);
      throw DbError("08001", "could not connect to the database: " + message);
    }
    execute_script(session_settings);
  }
  ~PgConnection() override { PQfinish(connection_); }

  Dialect dialect() const override { return Dialect::postgres; }

  bool healthy() const { return PQstatus(connection_) == CONNECTION_OK; }
  void reset() {
    PQreset(connection_);
    prepared_.clear();
    if (healthy()) execute_script(session_settings);
  }

  void execute_script(const std::string& sql) override {
    PGresult* result = PQexec(connection_, sql.c_str());
    auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      DbError error = error_from(result, connection_);
      PQclear(result);
      throw error;
    }
    PQclear(result);
  }

  Result query(const std::string& sql, const Params& params) override {
    Result out;
    out.changes = run(sql, params, [&](const RowView& row) {
      std::vector<Value> values;
      values.reserve(row.size());
      for (std::size_t c = 0; c < row.size(); ++c) values.push_back(value_of(row.cell(c)));
      out.rows.push_back(std::move(values));
    });
    return out;
  }

  void stream(const std::string& sql, const Params& params,
              const std::function<void(const RowView&)>& handle) override {
    run(sql, params, handle);
  }

 private:
  // Executes a prepared statement, hands every row over and returns the affected-row count.
  std::int64_t run(const std::string& sql, const Params& params, const std::function<void(const RowView&)>& handle) {
    const std::string& name = prepare(sql, params.size());
    TextParams texts(params);
    PGresult* result = PQexecPrepared(connection_, name.c_str(), texts.size(), texts.values(), nullptr, nullptr, 0);
    auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      DbError error = error_from(result, connection_);
      PQclear(result);
      throw error;
    }
    try {
      each_row(result, handle);
    } catch (...) {
      PQclear(result);
      throw;
    }
    std::int64_t changes = affected_rows(result);
    PQclear(result);
    return changes;
  }

  const std::string& prepare(const std::string& sql, std::size_t parameter_count) {
    auto found = prepared_.find(sql);
    if (found != prepared_.end()) return found->second;
    if (prepared_.size() > 512) {
      execute_script("DEALLOCATE ALL");
      prepared_.clear();
    }
    std::string name = "s" + std::to_string(next_statement_++);
    PGresult* result = PQprepare(connection_, name.c_str(), number_placeholders(sql).c_str(),
                                 static_cast<int>(parameter_count), nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
      DbError error = error_from(result, connection_);
      PQclear(result);
      throw error;
    }
    PQclear(result);
    return prepared_.emplace(sql, name).first->second;
  }

  PGconn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;
  std::uint64_t next_statement_ = 0;
};

// Each event loop's pipelined connections, one per database; they go with the loop.
class LoopPipelines final : public boost::asio::execution_context::service {
 public:
  static inline boost::asio::execution_context::id id;
  explicit LoopPipelines(boost::asio::execution_context& context) : service(context) {}

  Pipeline& of(const void* database, boost::asio::io_context& loop, const std::string& url) {
    auto& pipeline = pipelines_[database];
    if (!pipeline) pipeline = std::make_unique<Pipeline>(loop, url);
    return *pipeline;
  }

 private:
  void shutdown() override { pipelines_.clear(); }
  std::unordered_map<const void*, std::unique_ptr<Pipeline>> pipelines_;
};

// The capture trigger notifies this channel; every process listens on it.
constexpr const char* commit_channel = "brixel_changes";

class PostgresDatabase final : public Database, public AsyncReads {
 public:
  PostgresDatabase(std::string url, std::size_t size) : url_(std::move(url)), size_(size) {
    idle_.push_back(std::make_unique<PgConnection>(url_));
    opened_ = 1;
    listener_ = std::thread([this] { listen_for_commits(); });
  }
  ~PostgresDatabase() override {
    stopping_ = true;
    if (listener_.joinable()) listener_.join();
  }

  Dialect dialect() const override { return Dialect::postgres; }

  void read(const std::function<void(Session&)>& work) override {
    run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", work);
  }
  AsyncReads* async_reads() override { return this; }
  boost::asio::awaitable<void> stream(const std::string& sql, const Params& params,
                                      const std::function<void(const RowView&)>& row) override {
    auto executor = co_await boost::asio::this_coro::executor;
    auto& loop = static_cast<boost::asio::io_context&>(boost::asio::query(executor, boost::asio::execution::context));
    co_await boost::asio::use_service<LoopPipelines>(loop).of(this, loop, url_).stream(sql, params, row);
  }
  void read_statements(const std::function<void(Session&)>& work) override { run(nullptr, work); }
  void write(const std::function<void(Session&)>& work) override {
    run("BEGIN", work);
    committed();
  }

  void write_serializable(const std::function<void(Session&)>& work) override {
    for (int attempt = 1;; ++attempt) {
      try {
        run("BEGIN ISOLATION LEVEL SERIALIZABLE", work);
        break;
      } catch (const DbError& error) {
        bool conflict = error.code == "40001" || error.code == "40P01";
        if (!conflict || attempt == 5) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
      }
    }
    committed();
  }

 private:
  std::unique_ptr<PgConnection> acquire() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
      }
      if (opened_ < size_) {
        ++opened_;
        lock.unlock();
        try {
          return std::make_unique<PgConnection>(url_);
        } catch (...) {
          std::lock_guard relock(mutex_);
          --opened_;
          throw;
        }
      }
      available_.wait(lock);
    }
  }

  void release(std::unique_ptr<PgConnection> connection) {
    if (!connection->healthy()) connection->reset();
    std::lock_guard lock(mutex_);
    if (connection->healthy()) idle_.push_back(std::move(connection));
    else --opened_;
    available_.notify_one();
  }

  // Runs `work` in a transaction opened by `begin`, or statement by statement when it is null.
  void run(const char* begin, const std::function<void(Session&)>& work) {
    auto connection = acquire();
    try {
      if (begin) connection->execute_script(begin);
      work(*connection);
      if (begin) connection->execute_script("COMMIT");
    } catch (...) {
      try {
        if (begin) connection->execute_script("ROLLBACK");
      } catch (...) {
      }
      release(std::move(connection));
      throw;
    }
    release(std::move(connection));
  }

  // A dedicated connection waits for commit notices of every process, this one included.
  void listen_for_commits() {
    while (!stopping_) {
      PGconn* connection = PQconnectdb(url_.c_str());
      PGresult* result = PQexec(connection, (std::string("LISTEN ") + commit_channel).c_str());
      bool ok = PQstatus(connection) == CONNECTION_OK && PQresultStatus(result) == PGRES_COMMAND_OK;
      PQclear(result);
      while (ok && !stopping_) {
        pollfd descriptor{PQsocket(connection), POLLIN, 0};
        if (::poll(&descriptor, 1, 500) < 0) break;
        if (!PQconsumeInput(connection)) break;
        bool notified = false;
        while (PGnotify* notice = PQnotifies(connection)) {
          notified = true;
          PQfreemem(notice);
        }
        if (notified) committed();
      }
      PQfinish(connection);
      if (!stopping_) {
        log::line("db", "Verbindung für Änderungsmeldungen unterbrochen, neuer Versuch");
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
    }
  }

  std::string url_;
  std::size_t size_;
  std::atomic<bool> stopping_ = false;
  std::thread listener_;
  std::size_t opened_ = 0;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace

std::string number_placeholders(const std::string& sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 1;
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?') {
      out += '$' + std::to_string(next++);
    } else {
      out += c;
    }
  }
  return out;
}

std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size) {
  return std::make_unique<PostgresDatabase>(url, pool_size);
}

}  // namespace brixel::db
