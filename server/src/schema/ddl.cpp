#include "schema/schema.hpp"

namespace brixel::schema {

namespace {

std::string type_sql(Type type, db::Dialect dialect) {
  bool pg = dialect == db::Dialect::postgres;
  switch (type) {
    case Type::uuid: return pg ? "uuid" : "TEXT";
    case Type::text: return pg ? "text" : "TEXT";
    case Type::integer: return pg ? "integer" : "INTEGER";
    case Type::number: return pg ? "double precision" : "REAL";
    case Type::boolean: return pg ? "boolean" : "INTEGER";
    case Type::date: return pg ? "date" : "TEXT";
    case Type::timestamptz: return pg ? "timestamptz" : "TEXT";
    case Type::json:
    case Type::text_array: return pg ? "jsonb" : "TEXT";
  }
  return "TEXT";
}

// Timestamps are kept as UTC text with microseconds so that text order is time order.
constexpr const char* sqlite_now = "(strftime('%Y-%m-%dT%H:%M:%f', 'now') || '000+00:00')";
constexpr const char* sqlite_uuid =
    "(lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || "
    "substr(lower(hex(randomblob(2))), 2) || '-' || substr('89ab', 1 + (abs(random()) % 4), 1) || "
    "substr(lower(hex(randomblob(2))), 2) || '-' || lower(hex(randomblob(6))))";

std::string column_sql(const std::string& table, const Column& column, db::Dialect dialect) {
  bool pg = dialect == db::Dialect::postgres;
  std::string sql = "\"" + column.name + "\" " + type_sql(column.type, dialect);
  if (column.not_null) sql += " NOT NULL";
  switch (column.default_kind) {
    case DefaultKind::random_uuid: sql += pg ? " DEFAULT gen_random_uuid()" : std::string(" DEFAULT ") + sqlite_uuid; break;
    case DefaultKind::now: sql += pg ? " DEFAULT now()" : std::string(" DEFAULT ") + sqlite_now; break;
    case DefaultKind::literal: sql += " DEFAULT " + column.default_literal; break;
    case DefaultKind::none: break;
  }
  if (!column.references_table.empty() && column.enforced)
    sql += " CONSTRAINT \"" + table + "_" + column.name + "_fkey\" REFERENCES \"" +
           column.references_table + "\"(\"" + column.references_column + "\") ON DELETE " +
           column.on_delete;
  return sql;
}

std::string quoted_list(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "\"" : ", \"") + name + "\"";
  return out;
}

}  // namespace

std::vector<std::string> ddl(const Step& step, db::Dialect dialect) {
  std::vector<std::string> statements;
  if (auto* table = std::get_if<Table>(&step)) {
    std::string sql = "CREATE TABLE \"" + table->name + "\" (\n  ";
    bool first = true;
    for (const auto& column : table->columns) {
      sql += (first ? "" : ",\n  ") + column_sql(table->name, column, dialect);
      first = false;
    }
    sql += ",\n  CONSTRAINT \"" + table->name + "_pkey\" PRIMARY KEY (" + quoted_list(table->primary_key) + ")";
    for (const auto& unique : table->uniques)
      sql += ",\n  CONSTRAINT \"" + unique_name(table->name, unique) + "\" UNIQUE (" + quoted_list(unique) + ")";
    for (const auto& check : table->checks)
      sql += ",\n  CONSTRAINT \"" + check.name + "\" CHECK (" + check.expression + ")";
    sql += "\n)";
    statements.push_back(sql);
    for (const auto& index : table->indexes)
      statements.push_back(ddl(CreateIndex{table->name, index}, dialect).front());
    for (const auto& unique : table->partial_uniques)
      statements.push_back("CREATE UNIQUE INDEX \"" + unique_name(table->name, unique.columns) + "\" ON \"" +
                           table->name + "\" (" + quoted_list(unique.columns) + ") WHERE " + unique.where);
  } else if (auto* add = std::get_if<AddColumn>(&step)) {
    statements.push_back("ALTER TABLE \"" + add->table + "\" ADD COLUMN " +
                         column_sql(add->table, add->column, dialect));
  } else if (auto* index = std::get_if<CreateIndex>(&step)) {
    statements.push_back("CREATE INDEX \"" + index_name(index->table, index->columns) + "\" ON \"" +
                         index->table + "\" (" + quoted_list(index->columns) + ")");
  }
  return statements;
}

}  // namespace brixel::schema
