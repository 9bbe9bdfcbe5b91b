#include "rest/write_guard.hpp"

#include "api/error.hpp"

namespace brixel::rest {

namespace {

std::string value_sql(const StoredValue& value, db::Params& params) {
  if (!value.literal.empty()) return value.literal;
  params.push_back(value.value);
  return "?";
}

// The primary key first, then the declared unique keys.
std::vector<std::vector<std::string>> unique_keys(const schema::Table& table) {
  std::vector<std::vector<std::string>> keys = {table.primary_key};
  keys.insert(keys.end(), table.uniques.begin(), table.uniques.end());
  return keys;
}

bool touches(const std::vector<std::string>& key, const StoredRow& row) {
  for (const auto& column : key)
    if (row.contains(column)) return true;
  return false;
}

}  // namespace

void refuse_row(const Resource& resource) {
  api::fail(403, "42501", "new row violates row-level security policy for table \"" + resource.name() + "\"");
}

std::vector<std::string> conflict_target(const Resource& resource, const std::vector<std::string>& on_conflict) {
  std::set<std::string> wanted(on_conflict.begin(), on_conflict.end());
  bool masked = false;
  for (const auto& column : wanted) masked = masked || resource.policy->masks.contains(column);
  if (!masked)
    for (const auto& key : unique_keys(*resource.table))
      if (std::set<std::string>(key.begin(), key.end()) == wanted) return key;
  api::fail(400, "42P10", "there is no unique or exclusion constraint matching the ON CONFLICT specification");
}

std::optional<std::string> WriteGuard::visible_match(const std::vector<std::string>& key, const StoredRow& row) {
  for (const auto& column : key) {
    auto found = row.find(column);
    if (found == row.end() || found->second.is_null()) return std::nullopt;  // NULL never conflicts
  }
  // Readable, and every masked key column reads as the value looked for.
  db::Params params;
  std::string shown = read_predicate_sql(context_, resource_, "o", params);
  std::string where;
  db::Params where_params;
  for (const auto& column : key) {
    std::string plain = "o." + quote_identifier(column);
    std::string read = read_column_sql(context_, resource_, "o", column, params);
    if (read != plain) shown += " AND " + read + " = " + value_sql(row.at(column), params);
    where += (where.empty() ? "" : " AND ") + plain + " = " + value_sql(row.at(column), where_params);
  }
  params.insert(params.end(), where_params.begin(), where_params.end());
  const std::string& pk = resource_.table->primary_key.front();
  auto result = session_.query("SELECT o." + quote_identifier(pk) + ", CASE WHEN COALESCE(" + shown +
                                   ", FALSE) THEN 1 ELSE 0 END FROM " + quote_identifier(resource_.table->name) +
                                   " AS o WHERE " + where + " LIMIT 1",
                               params);
  if (result.empty()) return std::nullopt;
  if (result.integer(0, 1).value_or(0) != 1) refuse_row(resource_);
  return result.text(0, 0).value_or("");
}

void WriteGuard::check_insert(const StoredRow& row) {
  check_references(row);
  for (const auto& key : unique_keys(*resource_.table)) visible_match(key, row);
}

void WriteGuard::check_update(const StoredRow& values, const std::string& targets, const db::Params& target_params) {
  std::vector<std::vector<std::string>> keys;
  for (const auto& key : unique_keys(*resource_.table))
    if (touches(key, values)) keys.push_back(key);
  bool references = false;
  for (const auto& [name, value] : values) {
    const schema::Column* column = resource_.table->column(name);
    references = references || (!column->references_table.empty() && column->enforced);
  }
  if (keys.empty() && !references) return;

  const std::string table = quote_identifier(resource_.table->name);
  const std::string pk = quote_identifier(resource_.table->primary_key.front());
  const std::string target_ids = "SELECT t0." + pk + " FROM " + table + " AS t0 WHERE " + targets;
  // A write that touches no row meets nothing.
  if (session_.query(target_ids + " LIMIT 1", target_params).empty()) return;
  check_references(values);
  for (const auto& key : keys) {
    // Another row `o` that would hold the same key as an updated row `n`, hidden from the caller.
    db::Params params = target_params;
    std::string where = "n." + pk + " IN (" + target_ids + ") AND o." + pk + " <> n." + pk;
    std::string shown = read_predicate_sql(context_, resource_, "o", params);
    bool null_key = false;
    db::Params key_params;
    std::string match;
    for (const auto& column : key) {
      auto set = values.find(column);
      if (set != values.end() && set->second.is_null()) null_key = true;
      std::string plain = "o." + quote_identifier(column);
      std::string next = set == values.end() ? "n." + quote_identifier(column) : value_sql(set->second, key_params);
      match += " AND " + plain + " = " + next;
      std::string read = read_column_sql(context_, resource_, "o", column, params);
      if (read != plain) shown += " AND " + read + " = " + (set == values.end() ? next : value_sql(set->second, params));
    }
    if (null_key) continue;
    // Parameters follow the text: targets, the read predicate and masks, then the key.
    params.insert(params.end(), key_params.begin(), key_params.end());
    auto hidden = session_.query("SELECT 1 FROM " + table + " AS o, " + table + " AS n WHERE " + where +
                                     " AND NOT COALESCE(" + shown + ", FALSE)" + match + " LIMIT 1",
                                 params);
    if (!hidden.empty()) refuse_row(resource_);
  }
}

void WriteGuard::check_references(const StoredRow& row) {
  for (const auto& [name, value] : row) {
    const schema::Column* column = resource_.table->column(name);
    // Schema defaults are no caller's choice; unenforced relations answer nothing.
    if (!column || column->references_table.empty() || !column->enforced || value.is_null() ||
        !value.literal.empty())
      continue;
    const auto* text = std::get_if<std::string>(&value.value);
    std::string seen = column->references_table + "\n" + (text ? *text : std::string());
    if (text && readable_.contains(seen)) continue;
    const api::Policy* policy = context_.policies.find(column->references_table);
    const schema::Table* target = context_.catalog.table(column->references_table);
    if (!policy || !target) refuse_row(resource_);
    db::Params params = {value.value};
    std::string readable = read_predicate_sql(context_, Resource{policy, target}, "r", params);
    auto found = session_.query("SELECT 1 FROM " + quote_identifier(target->name) + " AS r WHERE r." +
                                    quote_identifier(column->references_column) + " = ? AND COALESCE(" +
                                    readable + ", FALSE) LIMIT 1",
                                params);
    if (found.empty()) refuse_row(resource_);
    if (text) readable_.insert(seen);
  }
}

}  // namespace brixel::rest
