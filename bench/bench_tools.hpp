/*
 * Lets each measuring tool run the same query two ways and time them side by side. Planner builds
 * the SelectPlan the server would run for a table, a query string and a Caller. open_raw hands
 * that plan to RawSqlitePage or RawPostgresPage, chosen like open_engine by whether --db is set,
 * while Client sends the matching request over one kept-open HTTP connection. timed_rounds runs
 * such steps in turn each round, and median and percentile turn the kept milliseconds into
 * figures. Args feeds every piece, and access_token signs the token the requests carry.
 */
#pragma once
// Pieces the measuring tools share: arguments, the engine, a token, a keep-alive HTTP client,
// timed rounds and their figures, a plain SQLite connection, the statements the server builds
// and the raw engines' run of them.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <charconv>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/caller.hpp"
#include "auth/jwt.hpp"
#include "db/database.hpp"
#include "product/area.hpp"
#include "rest/query.hpp"
#include "rest/resource.hpp"
#include "rest/sql_builder.hpp"
#include "util/crypto.hpp"

namespace brixel::bench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Options given as "--name value" pairs, stored by name without the dashes; a later repeat of a
// name replaces the earlier value.
struct Args {
  std::map<std::string, std::string> values;

  Args(int argc, char** argv, int first) {
    // Pairs are read two at a time from index `first`; the loop needs i + 1 < argc, so a final
    // name with no value is dropped silently, while any name not starting with "--" throws.
    for (int i = first; i + 1 < argc; i += 2) {
      std::string name = argv[i];
      if (!name.starts_with("--")) throw std::runtime_error("unexpected argument " + name);
      values[name.substr(2)] = argv[i + 1];
    }
  }
  // Required option: throws "missing --name", which the tools' main functions report with exit
  // code 1.
  std::string get(const std::string& name) const {
    auto found = values.find(name);
    if (found == values.end()) throw std::runtime_error("missing --" + name);
    return found->second;
  }
  // open_engine, open_raw and Planner all pick SQLite when this returns an empty string for "db".
  std::string get(const std::string& name, const std::string& fallback) const {
    auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
  }
  unsigned short port() const { return static_cast<unsigned short>(std::stoi(get("port"))); }
};

// getline stops before the newline, so a trailing line break is not part of a secret or key, and
// an empty file gives an empty string; only a file that cannot be opened throws.
inline std::string read_first_line(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  std::getline(in, line);
  return line;
}

// PostgreSQL with --db, else the SQLite file of --data-dir; one connection.
inline std::unique_ptr<brixel::db::Database> open_engine(const Args& args) {
  std::string url = args.get("db", "");
  if (!url.empty()) return brixel::db::open_postgres(url, 1);
  return brixel::db::open_sqlite(args.get("data-dir") + "/brixel.db",
                                 [](const std::string&, const std::vector<std::string>&) { return std::string(); }, 1);
}

// An hour's access token of `user` (first factor), signed with the data directory's secret.
inline std::string access_token(const std::string& data_dir, const std::string& user) {
  // exp is checked against wall-clock seconds, so the system clock is used here rather than the
  // steady Clock of the timings.
  auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  boost::json::object claims{{"sub", user},
                             {"role", "authenticated"},
                             {"aal", "aal1"},
                             {"exp", now + 3600},
                             {"session_id", brixel::crypto::random_uuid()}};
  return brixel::auth::sign_token(claims, read_first_line(data_dir + "/jwt_secret"));
}

inline double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes the values by copy so sorting leaves the caller's samples in round order. Even counts
// average the two middle values: {4, 1, 3, 2} sorts to 1 2 3 4 and gives (2 + 3) / 2 = 2.5.
inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  // Nearest rank, rounded by adding 0.5 before truncation: with 300 samples and p = 0.9, 0.9 × 299
  // + 0.5 = 269.6, so index 269, the 270th smallest.
  std::size_t index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

// Runs the steps one after the other per round, so all see the same machine state, and times
// each; then `check`, untimed. The first `warmup` rounds are not kept. Stops early when the
// budget is spent.
using Step = std::function<void(std::size_t round)>;
// Returns one vector per step, in the order of `steps`; every step of a kept round pushes, so all
// vectors have the same length.
inline std::vector<std::vector<double>> timed_rounds(const std::vector<Step>& steps, std::size_t warmup,
                                                     std::size_t samples, double budget_seconds,
                                                     const Step& check = {}) {
  std::vector<std::vector<double>> ms(steps.size());
  auto deadline = Clock::now() + std::chrono::duration<double>(budget_seconds);
  // The deadline is tested only before a round starts, so a started round finishes all its steps
  // and its check; the budget can leave fewer than `samples` kept, or none if it runs out during
  // warmup.
  for (std::size_t round = 0; round < warmup + samples && Clock::now() < deadline; ++round) {
    for (std::size_t s = 0; s < steps.size(); ++s) {
      auto start = Clock::now();
      steps[s](round);
      // Only the step's own call lies between the two clock reads; the push and the check are
      // outside every measurement.
      if (round >= warmup) ms[s].push_back(milliseconds(Clock::now() - start));
    }
    // An exception from a step or the check ends all rounds and propagates, so nothing is
    // returned.
    if (check) check(round);
  }
  return ms;
}

// One keep-alive connection, synchronous.
class Client {
 public:
  // Connects at once to the IPv4 loopback, throwing if nothing listens, which wait_ready catches
  // to retry. Nagle's delay is turned off so each small request leaves immediately.
  explicit Client(unsigned short port) : socket_(io_) {
    socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    socket_.set_option(tcp::no_delay(true));
  }

  bhttp::response<bhttp::string_body> get(const std::string& target, const std::string& key = {},
                                          const std::string& token = {}) {
    bhttp::request<bhttp::string_body> request{bhttp::verb::get, target, 11};
    return send(request, key, token);
  }

  // A GET that must answer 200; its body.
  std::string read(const std::string& target, const std::string& key, const std::string& token) {
    auto response = get(target, key, token);
    // Any other status throws with at most the first 300 characters of the body.
    if (response.result_int() != 200)
      throw std::runtime_error(target + " answered " + std::to_string(response.result_int()) + ": " +
                               response.body().substr(0, 300));
    return std::move(response.body());
  }

  // A JSON body, e.g. a procedure's parameters.
  bhttp::response<bhttp::string_body> post(const std::string& target, const std::string& key, const std::string& token,
                                           std::string body) {
    bhttp::request<bhttp::string_body> request{bhttp::verb::post, target, 11};
    request.set(bhttp::field::content_type, "application/json");
    request.body() = std::move(body);
    request.prepare_payload();
    return send(request, key, token);
  }

 private:
  bhttp::response<bhttp::string_body> send(bhttp::request<bhttp::string_body>& request, const std::string& key,
                                           const std::string& token) {
    // Set on every call; an empty key or token leaves its header out, which is how wait_ready
    // sends an unauthenticated request.
    request.set(bhttp::field::host, "127.0.0.1");
    if (!key.empty()) request.set("apikey", key);
    if (!token.empty()) request.set(bhttp::field::authorization, "Bearer " + token);
    request.keep_alive(true);
    bhttp::write(socket_, request);
    bhttp::response_parser<bhttp::string_body> parser;
    // 256 MiB, so large pages are not rejected on the chunked or unsized path.
    parser.body_limit(256 * 1024 * 1024);
    // Only the header is parsed first, so the length is known before choosing how to read the
    // body; bytes received past the header stay in buffer_.
    bhttp::read_header(socket_, buffer_, parser);
    auto length = parser.content_length();
    if (!length || parser.chunked()) {
      bhttp::read(socket_, buffer_, parser);
      return parser.release();
    }
    // A sized body is read straight into its string, as a browser's network stack would:
    // the parser's small-chunk copying would otherwise be timed as the server's cost.
    std::string body(*length, '\0');
    // Part of the body may already sit in buffer_ after the header read; it is copied first and
    // consumed, so those bytes are not parsed as the next response on this connection, and
    // asio::read then blocks for exactly the rest. Length 500 000 with 4 000 buffered reads 496
    // 000 from the socket.
    std::size_t buffered = asio::buffer_copy(asio::buffer(body), buffer_.data());
    buffer_.consume(buffered);
    asio::read(socket_, asio::buffer(body.data() + buffered, body.size() - buffered));
    // The parser has seen only the header, so the released response carries the headers and its
    // body is set afterwards.
    auto response = parser.release();
    response.body() = std::move(body);
    return response;
  }

  asio::io_context io_;
  tcp::socket socket_;
  // Lives across requests on the connection, holding any bytes read past the end of one message.
  beast::flat_buffer buffer_;
};

class Sqlite {
 public:
  // Flags go straight to sqlite3_open_v2; no caller shown adds SQLITE_OPEN_CREATE, so the file
  // must already exist.
  Sqlite(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
    // Waits up to 10 000 ms for a lock held by another connection, such as the running server's,
    // before a statement fails as busy.
    sqlite3_busy_timeout(db_, 10000);
  }
  ~Sqlite() { sqlite3_close(db_); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;
  sqlite3* get() const { return db_; }

  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // SQLite's error text is copied before sqlite3_free releases it; the thrown message ends
      // with the SQL.
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error(message + " in: " + sql);
    }
  }

  // The caller owns the returned statement and must finalize it.
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    return statement;
  }

  // Runs one statement with text parameters (empty text binds NULL).
  void run(const std::string& sql, const std::vector<std::string>& params) {
    // Prepared anew on each call and finalized before the result is checked, so nothing is kept
    // between calls.
    sqlite3_stmt* statement = prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i) {
      int index = static_cast<int>(i + 1);
      if (params[i].empty()) sqlite3_bind_null(statement, index);
      else sqlite3_bind_text(statement, index, params[i].data(), static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
    }
    // Expects SQLITE_DONE after one step, so only statements without result rows fit here; a
    // row-returning one throws.
    int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
  }

 private:
  sqlite3* db_ = nullptr;
};

// The same SQL the server runs, on a plain connection, every column of every row read.
class RawPage {
 public:
  virtual ~RawPage() = default;
  // Reads the whole result once, folding every value into checksum, and returns the row count,
  // which callers compare with the HTTP answer.
  virtual std::size_t run(std::size_t& checksum) = 0;
};

// SQLite: prepared and bound once, then stepped; the fastest a caller of the engine gets.
class RawSqlitePage final : public RawPage {
 public:
  // db_ is declared before statement_, so the connection exists when the initializer prepares on
  // it, and the destructor body finalizes the statement before db_ closes the connection.
  RawSqlitePage(const std::string& path, const brixel::rest::SelectPlan& plan)
      : db_(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX), statement_(db_.prepare(plan.sql)) {
    // Bound once; sqlite3_reset in run keeps bindings, so every run repeats the same query.
    for (std::size_t i = 0; i < plan.params.size(); ++i) bind(statement_, static_cast<int>(i + 1), plan.params[i]);
  }
  ~RawSqlitePage() override { sqlite3_finalize(statement_); }
  RawSqlitePage(const RawSqlitePage&) = delete;
  RawSqlitePage& operator=(const RawSqlitePage&) = delete;

  std::size_t run(std::size_t& checksum) override {
    sqlite3_stmt* statement = statement_;
    std::size_t rows = 0;
    int columns = sqlite3_column_count(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < columns; ++c) {
        // Integers add their value, floats their truncated value, NULL adds 1, text or blob its
        // length plus first byte, all wrapping as size_t. "Werkstatt" adds 9 + 'W' (87) = 96.
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_INTEGER: checksum += static_cast<std::size_t>(sqlite3_column_int64(statement, c)); break;
          case SQLITE_FLOAT: checksum += static_cast<std::size_t>(sqlite3_column_double(statement, c)); break;
          case SQLITE_NULL: ++checksum; break;
          default: {
            const unsigned char* text = sqlite3_column_text(statement, c);
            int length = sqlite3_column_bytes(statement, c);
            checksum += static_cast<std::size_t>(length) + (length ? text[0] : 0u);
          }
        }
      }
    }
    // Reset before the error check, so the next run starts from the first row either way.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("raw query: ") + sqlite3_errmsg(db_.get()));
    return rows;
  }

 private:
  // bool binds as the integer 1 or 0; the final branch takes every remaining alternative as text,
  // copied by SQLITE_TRANSIENT.
  static void bind(sqlite3_stmt* statement, int index, const brixel::db::Value& value) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, brixel::db::Null>) sqlite3_bind_null(statement, index);
          else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(statement, index, v);
          else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(statement, index, v);
          else if constexpr (std::is_same_v<T, bool>) sqlite3_bind_int(statement, index, v ? 1 : 0);
          else sqlite3_bind_text(statement, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        },
        value);
  }

  Sqlite db_;
  sqlite3_stmt* statement_;
};

// PostgreSQL: libpq, prepared once, executed in text mode, every value read with PQgetvalue.
class RawPostgresPage final : public RawPage {
 public:
  // Connects, fixes the session settings, turns the plan's values into text and prepares once; run
  // only executes.
  RawPostgresPage(const std::string& url, const brixel::rest::SelectPlan& plan) {
    connection_ = PQconnectdb(url.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
      // Copied before PQfinish frees the connection that owns the message.
      std::string message = PQerrorMessage(connection_);
      PQfinish(connection_);
      throw std::runtime_error("raw connection: " + message);
    }
    // The server's sessions run in UTC with ISO dates; the raw side prints the same texts.
    check(PQexec(connection_, "SET TIME ZONE 'UTC'; SET datestyle = ISO"), PGRES_COMMAND_OK);
    // One text per parameter, in order; NULL gets an empty placeholder so texts_[i] stays aligned
    // with plan.params[i].
    for (const auto& value : plan.params) {
      if (std::holds_alternative<brixel::db::Null>(value)) {
        texts_.emplace_back();
        continue;
      }
      if (auto* text = std::get_if<std::string>(&value)) texts_.push_back(*text);
      else if (auto* number = std::get_if<std::int64_t>(&value)) texts_.push_back(std::to_string(*number));
      else if (auto* flag = std::get_if<bool>(&value)) texts_.push_back(*flag ? "true" : "false");
      else {
        char buffer[64];
        // Without a format, to_chars writes the shortest text that reads back as the same double.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
        texts_.push_back(error == std::errc() ? std::string(buffer, end) : "NaN");
      }
    }
    // Filled only after texts_ is complete, because pushing into texts_ may reallocate and move
    // the strings, leaving earlier c_str() pointers dangling; NULL parameters go as null pointers,
    // which libpq sends as SQL NULL.
    for (std::size_t i = 0; i < plan.params.size(); ++i)
      values_.push_back(std::holds_alternative<brixel::db::Null>(plan.params[i]) ? nullptr : texts_[i].c_str());
    // Prepared under the name "page", which run executes; null types let the server infer each
    // parameter's type.
    check(PQprepare(connection_, "page", brixel::db::number_placeholders(plan.sql).c_str(), static_cast<int>(values_.size()),
                    nullptr),
          PGRES_COMMAND_OK);
  }
  ~RawPostgresPage() override { PQfinish(connection_); }
  RawPostgresPage(const RawPostgresPage&) = delete;
  RawPostgresPage& operator=(const RawPostgresPage&) = delete;

  std::size_t run(std::size_t& checksum) override {
    // Parameters and results in text format; values_ stays valid because texts_ never changes
    // after construction.
    PGresult* result = PQexecPrepared(connection_, "page", static_cast<int>(values_.size()), values_.data(),
                                      nullptr, nullptr, 0);
    // check clears the failed result and throws; a good result is read below and cleared
    // afterwards.
    if (PQresultStatus(result) != PGRES_TUPLES_OK) check(result, PGRES_TUPLES_OK);
    int rows = PQntuples(result), columns = PQnfields(result);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(result, r, c)) {
          ++checksum;
          continue;
        }
        const char* text = PQgetvalue(result, r, c);
        int length = PQgetlength(result, r, c);
        // Every value arrives as text here, so numbers add their text length plus first character
        // and the checksum differs from SQLite's for the same rows.
        checksum += static_cast<std::size_t>(length) + (length ? static_cast<unsigned char>(text[0]) : 0u);
      }
    }
    PQclear(result);
    return static_cast<std::size_t>(rows);
  }

 private:
  // Takes ownership of result and always clears it, capturing the connection's last error first.
  void check(PGresult* result, ExecStatusType wanted) {
    bool ok = PQresultStatus(result) == wanted;
    std::string message = ok ? "" : PQerrorMessage(connection_);
    PQclear(result);
    if (!ok) throw std::runtime_error("raw query: " + message);
  }

  PGconn* connection_ = nullptr;
  std::vector<std::string> texts_;
  std::vector<const char*> values_;
};

// The statements the server builds for one caller, on the engine --db names.
class Planner {
 public:
  // Catalog and policies are rebuilt from the product's migrations and policies for each Planner;
  // the dialect follows the same --db test as open_raw, so the SQL matches the raw engine.
  Planner(const Args& args, brixel::api::Caller caller)
      : catalog_(brixel::product::migrations()),
        policies_(brixel::product::policies()),
        caller_(std::move(caller)),
        dialect_(args.get("db", "").empty() ? brixel::db::Dialect::sqlite : brixel::db::Dialect::postgres) {}

  brixel::rest::SelectPlan select(const std::string& table, const std::string& query_string) const {
    // A query that fails to parse throws with the parser's message; past that check the variant
    // holds a Query, read by std::get below.
    auto parsed = brixel::rest::parse_query(query_string);
    if (auto* error = std::get_if<brixel::rest::ParseError>(&parsed))
      throw std::runtime_error("query " + query_string + ": " + error->message);
    brixel::rest::BuildContext context{catalog_, policies_, caller_, dialect_};
    auto resource = brixel::rest::resolve_resource(policies_, catalog_, table, caller_);
    return brixel::rest::build_select(context, resource, std::get<brixel::rest::Query>(parsed));
  }

 private:
  brixel::schema::Catalog catalog_;
  const brixel::api::PolicySet policies_;
  brixel::api::Caller caller_;
  brixel::db::Dialect dialect_;
};

// The admin of --org (--user) with the values the server would read from the profile.
inline brixel::api::Caller admin_caller(const Args& args) {
  // Requires --user and --org; the role is fixed to "admin" without reading any profile.
  brixel::api::Caller caller;
  caller.authenticated = true;
  caller.user_id = args.get("user");
  caller.organization_id = args.get("org");
  caller.role = "admin";
  return caller;
}

// `plan` on a plain connection of the engine --db names.
inline std::unique_ptr<RawPage> open_raw(const Args& args, const brixel::rest::SelectPlan& plan) {
  std::string url = args.get("db", "");
  if (url.empty()) return std::make_unique<RawSqlitePage>(args.get("data-dir") + "/brixel.db", plan);
  return std::make_unique<RawPostgresPage>(url, plan);
}

}  // namespace brixel::bench
