#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/caller.hpp"
#include "db/value.hpp"

// Row policies: who may read which rows and write which columns. Predicates
// are fixed SQL written here; `{t}` stands for the row's table alias and
// `:uid`, `:org`, `:role`, `:super`, `:aal`, `:owner` and the rights `:admin`, `:settings`,
// `:wages`, `:team`, `:integration` (1 or 0) for the caller's values, always bound; each key of
// core's member permission set (`:can_edit_project`, `:only_own_projects`, …) is the caller's
// member right as 1 or 0. A subquery names its tables with words, never with the engine's short
// aliases (t0, o, n, r, …).
namespace brixel::api {

struct UpdateRule {
  std::string using_predicate;        // which existing rows
  std::set<std::string> columns;      // which columns may change (empty: none)
};

// A column the server fills from the caller, the clock or a fixed value; whatever the client
// sends for it is dropped.
struct ServerColumn {
  enum class Source { caller, now, fixed };
  std::string column;
  Source source = Source::caller;
  // Set only when the write names this column: the server value when it gets a value,
  // null when it is cleared (e.g. `deleted_by` follows `deleted_at`). The followed column's
  // value is the one the row finally gets, the server's own columns applied.
  std::string follows;
  // Insert: set only when the client sends the column with a value, null otherwise.
  bool when_sent = false;
  // Update: a write of nothing but these columns leaves the value as it is.
  std::set<std::string> quiet;
  // Source::fixed: the value (nothing: null).
  std::optional<std::string> value;
  // With `follows`: only these values of the followed column count as a value.
  std::set<std::string> follows_values;
  // Callers for whom this holds write the column themselves; for them it is no server column.
  bool (*exempt)(const Caller&) = nullptr;
};

// An invariant of stored rows that no write may break (a closed month, a billed entry),
// refused with its own status and message on every write path: the rows an update or delete
// touches are checked before the write, inserted and updated rows after it.
struct RowGuard {
  std::string predicate;
  unsigned status = 403;
  std::string code = "42501";
  std::string message;
  bool before = true;  // rows as they were (update, delete)
  bool after = true;   // rows as written (insert, update)
  // An update of nothing but these columns is not checked.
  std::set<std::string> free_columns;
};

struct ServerColumns {
  std::vector<ServerColumn> insert;
  std::vector<ServerColumn> update;
  // Insert: columns the server derives from the database (a name looked up by a key of the
  // row), filled by `derive` in the write transaction before the insert and its checks.
  std::set<std::string> derived;
  std::function<void(const Caller&, db::Session&, boost::json::object& row)> derive;
  // Columns the client may set (its rules decide), whose time the server's clock replaces:
  // the client decides that a row goes to the trash, the server says when.
  std::set<std::string> clock_stamped;
};

struct Policy {
  std::string name;          // table or view name in the API
  std::string source_table;  // base table
  bool writable = true;      // views are read-only
  bool anonymous = false;    // reachable with the publishable key alone
  std::optional<std::string> select;
  std::optional<std::string> insert_check;
  std::vector<UpdateRule> updates;
  std::optional<std::string> update_check;  // must hold for rows after an update
  std::optional<std::string> delete_using;
  // Columns replaced by an expression for reading (masking).
  std::map<std::string, std::string> masks;
  ServerColumns server_columns;
  std::vector<RowGuard> guards;
};

// Every table and view of the API, built once at start and handed to the engine (REST,
// change feed, triggers) beside the schema catalog.
class PolicySet {
 public:
  // Throws std::logic_error for a name given twice.
  void add(Policy policy);
  const Policy* find(std::string_view name) const;
  // In the order added.
  const std::deque<Policy>& all() const { return policies_; }

 private:
  std::deque<Policy> policies_;  // stable addresses
  std::map<std::string, const Policy*, std::less<>> by_name_;
};

}  // namespace brixel::api
