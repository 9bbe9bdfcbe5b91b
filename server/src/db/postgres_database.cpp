#include <libpq-fe.h>

#include <poll.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "db/database.hpp"
#include "util/log.hpp"

namespace brixel::db {

namespace {

// Type OIDs the API distinguishes.
constexpr Oid bool_oid = 16, int8_oid = 20, int2_oid = 21, int4_oid = 23, float4_oid = 700,
              float8_oid = 701, numeric_oid = 1700, timestamptz_oid = 1184, jsonb_oid = 3802;

// "2026-05-07 10:00:00.12+00" → "2026-05-07T10:00:00.12+00:00" (the stored form of both engines),
// written into `out`, whose storage is reused from cell to cell.
void canonical_timestamp(std::string_view text, std::string& out) {
  out.assign(text);
  if (out.size() > 10 && out[10] == ' ') out[10] = 'T';
  if (out.size() >= 3 && (out[out.size() - 3] == '+' || out[out.size() - 3] == '-')) out += ":00";
}

DbError error_from(PGresult* result, PGconn* connection) {
  auto field = [&](int code) -> std::string {
    const char* value = result ? PQresultErrorField(result, code) : nullptr;
    return value ? value : "";
  };
  std::string state = field(PG_DIAG_SQLSTATE);
  std::string message = field(PG_DIAG_MESSAGE_PRIMARY);
  if (message.empty()) message = PQerrorMessage(connection);
  if (state.empty()) state = "08006";
  DbError error(state, message, field(PG_DIAG_MESSAGE_DETAIL), field(PG_DIAG_MESSAGE_HINT));
  if (state == "23514") error.constraint = field(PG_DIAG_CONSTRAINT_NAME);
  return error;
}

class PgConnection final : public Session {
 public:
  explicit PgConnection(const std::string& url) {
    connection_ = PQconnectdb(url.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
      std::string message = PQerrorMessage(connection_);
      PQfinish(connection_);
      throw DbError("08001", "could not connect to the database: " + message);
    }
    execute_script("SET TIME ZONE 'UTC'; SET datestyle = ISO; SET client_min_messages = warning;");
  }
  ~PgConnection() override { PQfinish(connection_); }

  Dialect dialect() const override { return Dialect::postgres; }

  bool healthy() const { return PQstatus(connection_) == CONNECTION_OK; }
  void reset() {
    PQreset(connection_);
    prepared_.clear();
    if (healthy()) execute_script("SET TIME ZONE 'UTC'; SET datestyle = ISO; SET client_min_messages = warning;");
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
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const Value& value = params[i];
      if (std::holds_alternative<Null>(value)) {
        values[i] = nullptr;
        continue;
      }
      if (auto* text = std::get_if<std::string>(&value)) texts[i] = *text;
      else if (auto* number = std::get_if<std::int64_t>(&value)) texts[i] = std::to_string(*number);
      else if (auto* flag = std::get_if<bool>(&value)) texts[i] = *flag ? "true" : "false";
      else if (auto* real = std::get_if<double>(&value)) {
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *real);
        texts[i] = error == std::errc() ? std::string(buffer, end) : "NaN";
      }
      values[i] = texts[i].c_str();
    }
    PGresult* result = PQexecPrepared(connection_, name.c_str(), static_cast<int>(params.size()),
                                      values.data(), nullptr, nullptr, 0);
    auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      DbError error = error_from(result, connection_);
      PQclear(result);
      throw error;
    }
    struct Row final : RowView {
      PGresult* result;
      int row = 0;
      std::vector<Oid> types;
      mutable std::string timestamp;
      std::size_t size() const override { return types.size(); }
      Cell cell(std::size_t column) const override {
        int c = static_cast<int>(column);
        Cell out;
        if (PQgetisnull(result, row, c)) return out;
        const char* text = PQgetvalue(result, row, c);
        int length = PQgetlength(result, row, c);
        switch (types[column]) {
          case bool_oid:
            out.kind = Cell::Kind::boolean;
            out.integer = text[0] == 't' ? 1 : 0;
            break;
          case int2_oid:
          case int4_oid:
          case int8_oid:
            // The engine's digits are already the JSON form.
            out.kind = Cell::Kind::integer;
            out.text = std::string_view(text, static_cast<std::size_t>(length));
            std::from_chars(text, text + length, out.integer);
            break;
          case float4_oid:
          case float8_oid:
          case numeric_oid:
            out.kind = Cell::Kind::real;
            std::from_chars(text, text + length, out.real);
            break;
          case timestamptz_oid:
            // Valid until the next cell() call, like every other text view.
            canonical_timestamp(std::string_view(text, static_cast<std::size_t>(length)), timestamp);
            out.kind = Cell::Kind::text;
            out.text = timestamp;
            break;
          default:
            out.kind = Cell::Kind::text;
            out.text = std::string_view(text, static_cast<std::size_t>(length));
        }
        return out;
      }
    } view;
    view.result = result;
    int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c) view.types.push_back(PQftype(result, c));
    int rows = PQntuples(result);
    try {
      for (view.row = 0; view.row < rows; ++view.row) handle(view);
    } catch (...) {
      PQclear(result);
      throw;
    }
    const char* affected = PQcmdTuples(result);
    std::int64_t changes = affected && *affected ? std::stoll(affected) : 0;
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

// The capture trigger notifies this channel; every process listens on it.
constexpr const char* commit_channel = "brixel_changes";

class PostgresDatabase final : public Database {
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
