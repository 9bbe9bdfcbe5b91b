#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "db/database.hpp"

// The one description of the data: DDL for both engines and the API's
// column metadata are derived from it.
namespace brixel::schema {

enum class Type { uuid, text, integer, number, boolean, date, timestamptz, json, text_array };
enum class DefaultKind { none, random_uuid, now, literal };

struct Column {
  std::string name;
  Type type = Type::text;
  bool not_null = false;
  DefaultKind default_kind = DefaultKind::none;
  std::string default_literal;  // an SQL literal both engines read the same way
  std::string references_table;
  std::string references_column = "id";
  std::string on_delete = "NO ACTION";
  bool enforced = true;  // false: a relation for embedding only, no constraint

  Column& required() { not_null = true; return *this; }
  Column& random_id() { default_kind = DefaultKind::random_uuid; return *this; }
  Column& now() { default_kind = DefaultKind::now; return *this; }
  Column& def(std::string literal) {
    default_kind = DefaultKind::literal;
    default_literal = std::move(literal);
    return *this;
  }
  Column& ref(std::string table, std::string action = "NO ACTION") {
    references_table = std::move(table);
    on_delete = std::move(action);
    return *this;
  }
  Column& relates(std::string table) {
    references_table = std::move(table);
    enforced = false;
    return *this;
  }
};

Column col(std::string name, Type type);

struct Check {
  std::string name;
  std::string expression;
  std::string message;  // a refusal in the product's words; empty: the engine's wording
};

// A unique index over the rows where `where` holds (both engines read it the same way).
// Named like a unique key, so both engines report its violations alike. The write guard
// does not consult it: keep its columns out of what callers write.
struct PartialUnique {
  std::vector<std::string> columns;
  std::string where;
};

struct Table {
  std::string name;
  std::vector<Column> columns;
  std::vector<std::string> primary_key = {"id"};
  std::vector<std::vector<std::string>> uniques;
  std::vector<Check> checks;
  std::vector<std::vector<std::string>> indexes;
  std::vector<PartialUnique> partial_uniques;

  const Column* column(std::string_view name) const;
};

struct AddColumn {
  std::string table;
  Column column;
};
struct CreateIndex {
  std::string table;
  std::vector<std::string> columns;
};
// Rows a migration writes once, after its tables exist (e.g. one row per existing
// organisation). Frozen with its migration: it must not follow later schema changes.
struct Fill {
  std::string what;
  std::function<void(db::Session&)> run;
};
using Step = std::variant<Table, AddColumn, CreateIndex, Fill>;

struct Migration {
  int version;
  std::string name;
  std::vector<Step> steps;
};

// Every table as the latest migration leaves it.
class Catalog {
 public:
  explicit Catalog(const std::vector<Migration>& migrations);
  const Table* table(std::string_view name) const;
  const std::vector<Migration>& migrations() const { return migrations_; }
  int latest_version() const;
  // The check constraint of that name, of any table.
  const Check* check(std::string_view name) const;
  // Name of a unique key (or primary key) over these columns, as both engines report it.
  std::string constraint_name(const std::string& table, const std::vector<std::string>& columns) const;

 private:
  std::vector<Migration> migrations_;
  std::map<std::string, Table, std::less<>> tables_;
};

// The DDL of a step (none for a Fill).
std::vector<std::string> ddl(const Step& step, db::Dialect dialect);
std::string unique_name(const std::string& table, const std::vector<std::string>& columns);
std::string index_name(const std::string& table, const std::vector<std::string>& columns);

// Applies pending migrations in one transaction, then runs `then` in it; refuses a database
// newer than the catalog.
void migrate(db::Database& database, const Catalog& catalog,
             const std::function<void(db::Session&)>& then = {});

}  // namespace brixel::schema
