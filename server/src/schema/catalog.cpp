#include <algorithm>

#include "schema/schema.hpp"

namespace brixel::schema {

Column col(std::string name, Type type) {
  Column column;
  column.name = std::move(name);
  column.type = type;
  return column;
}

const Column* Table::column(std::string_view name) const {
  for (const auto& column : columns)
    if (column.name == name) return &column;
  return nullptr;
}

std::string unique_name(const std::string& table, const std::vector<std::string>& columns) {
  std::string name = table;
  for (const auto& column : columns) name += "_" + column;
  return name + "_key";
}

std::string index_name(const std::string& table, const std::vector<std::string>& columns) {
  std::string name = table;
  for (const auto& column : columns) name += "_" + column;
  return name + "_idx";
}

Catalog::Catalog(const std::vector<Migration>& migrations) : migrations_(migrations) {
  for (const auto& migration : migrations_) {
    for (const auto& step : migration.steps) {
      if (auto* table = std::get_if<Table>(&step)) tables_[table->name] = *table;
      else if (auto* add = std::get_if<AddColumn>(&step)) tables_.at(add->table).columns.push_back(add->column);
      else if (auto* index = std::get_if<CreateIndex>(&step)) tables_.at(index->table).indexes.push_back(index->columns);
    }
  }
}

const Table* Catalog::table(std::string_view name) const {
  auto found = tables_.find(name);
  return found == tables_.end() ? nullptr : &found->second;
}

const Check* Catalog::check(std::string_view name) const {
  for (const auto& [table_name, table] : tables_)
    for (const auto& check : table.checks)
      if (check.name == name) return &check;
  return nullptr;
}

int Catalog::latest_version() const { return migrations_.empty() ? 0 : migrations_.back().version; }

std::string Catalog::constraint_name(const std::string& table,
                                     const std::vector<std::string>& columns) const {
  const Table* found = this->table(table);
  if (found) {
    auto sorted = [](std::vector<std::string> v) { std::sort(v.begin(), v.end()); return v; };
    if (sorted(found->primary_key) == sorted(columns)) return table + "_pkey";
    for (const auto& unique : found->uniques)
      if (sorted(unique) == sorted(columns)) return unique_name(table, unique);
    for (const auto& unique : found->partial_uniques)
      if (sorted(unique.columns) == sorted(columns)) return unique_name(table, unique.columns);
  }
  return unique_name(table, columns);
}

}  // namespace brixel::schema
