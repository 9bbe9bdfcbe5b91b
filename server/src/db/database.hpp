#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/value.hpp"

namespace brixel::db {

class AsyncReads;

enum class Dialect { sqlite, postgres };

// A failure with PostgreSQL's SQLSTATE and wording; SQLite's errors are mapped onto them.
struct DbError : std::runtime_error {
  DbError(std::string code, std::string message, std::string details = {},
          std::string hint = {})
      : std::runtime_error(message),
        code(std::move(code)),
        message(std::move(message)),
        details(std::move(details)),
        hint(std::move(hint)) {}
  std::string code;
  std::string message;
  std::string details;
  std::string hint;
  std::string constraint;  // the violated check constraint's name, when there is one
};

// One connection inside one transaction. Placeholders are written as `?`;
// each engine rewrites them as it needs.
class Session {
 public:
  virtual ~Session() = default;
  virtual Result query(const std::string& sql, const Params& params = {}) = 0;
  // Hands each row to `row` while the engine steps through it, without copying values.
  virtual void stream(const std::string& sql, const Params& params,
                      const std::function<void(const RowView&)>& row) = 0;
  virtual void execute_script(const std::string& sql) = 0;
  virtual Dialect dialect() const = 0;
};

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect dialect() const = 0;
  // Runs `work` in one read-only transaction on a reader connection.
  virtual void read(const std::function<void(Session&)>& work) = 0;
  // Runs `work` on a reader connection without an enclosing transaction: every statement
  // sees its own snapshot. Saves the BEGIN/COMMIT round trips of a networked engine; only
  // for work whose statements need not agree with each other.
  virtual void read_statements(const std::function<void(Session&)>& work) { read(work); }
  // Reads that do not block the event loop, where the engine has them (else null).
  virtual AsyncReads* async_reads() { return nullptr; }
  // Runs `work` in one write transaction; commits when it returns, rolls back when it throws.
  virtual void write(const std::function<void(Session&)>& work) = 0;
  // The same with full serialisability: procedures that read, decide and write
  // (e.g. "is this the last admin?") run this way. SQLite's single writer already is;
  // PostgreSQL runs SERIALIZABLE and retries a transaction that lost a conflict.
  virtual void write_serializable(const std::function<void(Session&)>& work) { write(work); }
  // Called after every committed write transaction (the change feed wakes up on it).
  // Set once at start, before requests are served; it must return quickly.
  void set_commit_listener(std::function<void()> listener) { commit_listener_ = std::move(listener); }

 protected:
  void committed() const {
    if (commit_listener_) commit_listener_();
  }

 private:
  std::function<void()> commit_listener_;
};

// Names a unique constraint from its table and columns, as the schema declares it.
using ConstraintNamer =
    std::function<std::string(const std::string& table, const std::vector<std::string>& columns)>;

// `?` placeholders become PostgreSQL's `$n`, outside of quoted text and identifiers.
std::string number_placeholders(const std::string& sql);

// A bounded pool of libpq connections to a PostgreSQL server (postgres://… URL).
std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size = 8);

std::unique_ptr<Database> open_sqlite(const std::string& path, ConstraintNamer namer,
                                      std::size_t readers = 4);

}  // namespace brixel::db
