#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "rest/sql_builder.hpp"

// A write must not tell the caller anything about rows it may not read. Unique keys and
// references are checked against such rows before the engine could answer 23505 or 23503,
// and meeting one is refused like any forbidden row (42501).
namespace brixel::rest {

[[noreturn]] void refuse_row(const Resource& resource);

// What a write stores in one column: a bound value, or a literal of the schema (a default).
struct StoredValue {
  db::Value value;
  std::string literal;  // set: stored as this SQL text instead of `value`

  bool is_null() const { return literal.empty() && std::holds_alternative<db::Null>(value); }
};
using StoredRow = std::map<std::string, StoredValue>;

// `on_conflict` must name the primary key or a declared unique key (any order) without a
// masked column; anything else answers as PostgreSQL does (42P10).
std::vector<std::string> conflict_target(const Resource& resource, const std::vector<std::string>& on_conflict);

class WriteGuard {
 public:
  WriteGuard(const BuildContext& context, db::Session& session, const Resource& resource)
      : context_(context), session_(session), resource_(resource) {}

  // The row holding `row`'s values in `key`, when the caller may read it (masks included);
  // nothing when no row holds them. A row the caller may not read is refused.
  std::optional<std::string> visible_match(const std::vector<std::string>& key, const StoredRow& row);
  // Before inserting `row`: its unique keys and references meet no hidden row.
  void check_insert(const StoredRow& row);
  // Before setting `values` on the rows `targets` selects (a condition on alias t0, with its
  // parameters): the changed keys and references meet no hidden row.
  void check_update(const StoredRow& values, const std::string& targets, const db::Params& target_params);

 private:
  void check_references(const StoredRow& row);
  const BuildContext& context_;
  db::Session& session_;
  const Resource& resource_;
  std::set<std::string> readable_;  // references already found readable in this request
};

}  // namespace brixel::rest
