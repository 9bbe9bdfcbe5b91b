#include <sqlite3.h>

#include <condition_variable>
#include <cstring>
#include <unordered_map>
#include <mutex>
#include <vector>

#include "db/database.hpp"

namespace brixel::db {

namespace {

// Lower case for ASCII, Latin-1 and Latin Extended-A letters (German text needs ÄÖÜ).
void unicode_lower(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  auto* text = reinterpret_cast<const unsigned char*>(sqlite3_value_text(argv[0]));
  int length = sqlite3_value_bytes(argv[0]);
  std::string out;
  out.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length;) {
    unsigned char c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < length) {
      unsigned code = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      if ((code >= 0xC0 && code <= 0xDE && code != 0xD7)) code += 32;
      else if (code >= 0x100 && code <= 0x17F && code % 2 == 0 && code != 0x130 && code != 0x138) code += 1;
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
      i += 2;
    } else {
      out += static_cast<char>(c);
      ++i;
    }
  }
  sqlite3_result_text(context, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

std::vector<std::string> split_columns(const std::string& list, std::string& table) {
  // "t.a, t.b" → table t, columns a, b
  std::vector<std::string> columns;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(", ", start);
    std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto dot = item.find('.');
    if (dot != std::string::npos) {
      table = item.substr(0, dot);
      columns.push_back(item.substr(dot + 1));
    }
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return columns;
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

class SqliteConnection final : public Session {
 public:
  SqliteConnection(const std::string& path, bool readonly, const ConstraintNamer& namer)
      : namer_(namer) {
    int flags = readonly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    flags |= SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw DbError("58030", "could not open database: " + message);
    }
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_extended_result_codes(db_, 1);
    if (!readonly) execute_script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    execute_script("PRAGMA foreign_keys=ON; PRAGMA case_sensitive_like=ON;");
    sqlite3_create_function(db_, "unicode_lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            unicode_lower, nullptr, nullptr);
  }
  ~SqliteConnection() override {
    for (auto& [sql, statement] : cache_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  Dialect dialect() const override { return Dialect::sqlite; }

  void execute_script(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw translate(message);
    }
  }

  Result query(const std::string& sql, const Params& params) override {
    Result result;
    bool first = true;
    stream(sql, params, [&](const RowView& row) {
      if (first) {
        first = false;
        result.rows.reserve(16);
      }
      std::vector<Value> values;
      values.reserve(row.size());
      for (std::size_t c = 0; c < row.size(); ++c) values.push_back(value_of(row.cell(c)));
      result.rows.push_back(std::move(values));
    });
    result.changes = sqlite3_changes(db_);
    return result;
  }

  void stream(const std::string& sql, const Params& params,
              const std::function<void(const RowView&)>& handle) override {
    sqlite3_stmt* statement = prepare(sql);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) bind(statement, static_cast<int>(i + 1), params[i]);
    struct Row final : RowView {
      sqlite3_stmt* statement;
      std::size_t count;
      std::size_t size() const override { return count; }
      Cell cell(std::size_t column) const override {
        int c = static_cast<int>(column);
        Cell out;
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_INTEGER:
            out.kind = Cell::Kind::integer;
            out.integer = sqlite3_column_int64(statement, c);
            break;
          case SQLITE_FLOAT:
            out.kind = Cell::Kind::real;
            out.real = sqlite3_column_double(statement, c);
            break;
          case SQLITE_NULL: break;
          default: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            out.kind = Cell::Kind::text;
            out.text = std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
          }
        }
        return out;
      }
    } row;
    row.statement = statement;
    row.count = static_cast<std::size_t>(sqlite3_column_count(statement));
    for (;;) {
      int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw translate(message);
      }
      try {
        handle(row);
      } catch (...) {
        sqlite3_reset(statement);
        throw;
      }
    }
    sqlite3_reset(statement);
  }

 private:
  sqlite3_stmt* prepare(const std::string& sql) {
    if (auto found = cache_.find(sql); found != cache_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
      throw translate(sqlite3_errmsg(db_));
    if (cache_.size() > 512) {
      for (auto& [key, old] : cache_) sqlite3_finalize(old);
      cache_.clear();
    }
    cache_.emplace(sql, statement);
    return statement;
  }

  static void bind(sqlite3_stmt* statement, int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, Null>) sqlite3_bind_null(statement, index);
          else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(statement, index, v);
          else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(statement, index, v);
          else if constexpr (std::is_same_v<T, bool>) sqlite3_bind_int(statement, index, v ? 1 : 0);
          else sqlite3_bind_text(statement, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        },
        value);
  }

  // Maps SQLite's constraint messages onto PostgreSQL's codes and texts.
  DbError translate(const std::string& message) const {
    static const std::string unique = "UNIQUE constraint failed: ";
    static const std::string not_null = "NOT NULL constraint failed: ";
    static const std::string check = "CHECK constraint failed: ";
    if (message.starts_with(unique)) {
      std::string table;
      auto columns = split_columns(message.substr(unique.size()), table);
      return DbError("23505",
                     "duplicate key value violates unique constraint \"" + namer_(table, columns) + "\"",
                     "Key (" + join(columns) + ") already exists.");
    }
    if (message.starts_with(not_null)) {
      std::string table;
      auto columns = split_columns(message.substr(not_null.size()), table);
      std::string column = columns.empty() ? "" : columns.front();
      return DbError("23502", "null value in column \"" + column + "\" of relation \"" + table +
                                  "\" violates not-null constraint");
    }
    if (message.starts_with(check)) {
      DbError error("23514", "new row violates check constraint \"" + message.substr(check.size()) + "\"");
      error.constraint = message.substr(check.size());
      return error;
    }
    if (message.find("FOREIGN KEY constraint failed") != std::string::npos)
      return DbError("23503", "insert or update violates foreign key constraint");
    if (message.find("database is locked") != std::string::npos)
      return DbError("55P03", "could not obtain lock: database is busy");
    // SQLite's compile-time limits: expression depth, parser stack, variables, columns, sizes.
    for (const char* limit : {"too large", "too many", "too big", "stack overflow", "too complex"})
      if (message.find(limit) != std::string::npos) return DbError("54001", message);
    return DbError("XX000", message);
  }

  sqlite3* db_ = nullptr;
  const ConstraintNamer& namer_;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

class SqliteDatabase final : public Database {
 public:
  SqliteDatabase(const std::string& path, ConstraintNamer namer, std::size_t readers)
      : namer_(std::move(namer)) {
    writer_ = std::make_unique<SqliteConnection>(path, false, namer_);
    for (std::size_t i = 0; i < readers; ++i)
      idle_readers_.push_back(std::make_unique<SqliteConnection>(path, true, namer_));
  }

  Dialect dialect() const override { return Dialect::sqlite; }

  void read(const std::function<void(Session&)>& work) override {
    with_reader([&](SqliteConnection& reader) { run_transaction(reader, "BEGIN", work); });
  }
  // A statement outside a transaction reads one snapshot of its own.
  void read_statements(const std::function<void(Session&)>& work) override {
    with_reader([&](SqliteConnection& reader) { work(reader); });
  }

  void write(const std::function<void(Session&)>& work) override {
    {
      std::lock_guard lock(writer_mutex_);
      run_transaction(*writer_, "BEGIN IMMEDIATE", work);
    }
    committed();
  }

 private:
  template <typename Work>
  void with_reader(Work work) {
    std::unique_ptr<SqliteConnection> reader;
    {
      std::unique_lock lock(readers_mutex_);
      readers_ready_.wait(lock, [&] { return !idle_readers_.empty(); });
      reader = std::move(idle_readers_.back());
      idle_readers_.pop_back();
    }
    struct Return {
      SqliteDatabase& self;
      std::unique_ptr<SqliteConnection>& reader;
      ~Return() {
        std::lock_guard lock(self.readers_mutex_);
        self.idle_readers_.push_back(std::move(reader));
        self.readers_ready_.notify_one();
      }
    } give_back{*this, reader};
    work(*reader);
  }

  static void run_transaction(SqliteConnection& connection, const char* begin,
                              const std::function<void(Session&)>& work) {
    connection.execute_script(begin);
    try {
      work(connection);
      connection.execute_script("COMMIT");
    } catch (...) {
      try {
        connection.execute_script("ROLLBACK");
      } catch (...) {
      }
      throw;
    }
  }

  ConstraintNamer namer_;
  std::mutex writer_mutex_;
  std::unique_ptr<SqliteConnection> writer_;
  std::mutex readers_mutex_;
  std::condition_variable readers_ready_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_readers_;
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path, ConstraintNamer namer,
                                      std::size_t readers) {
  return std::make_unique<SqliteDatabase>(path, std::move(namer), readers);
}

}  // namespace brixel::db
