/*
 * Carries out inserts, updates, upserts and deletes on a table resource under the caller's policy.
 * A write first finds which rows the caller may see and change and runs the before-guards. It then
 * executes the statement, rechecks the affected rows against the policy's check predicate and runs
 * the after-guards. Inserts build one StoredRow per body row from server columns, sent values and
 * defaults. Upserts send visible matching rows to merge_into, which needs rights only for columns
 * whose value actually changes. Deletes are split: rows_to_delete chooses and guards the ids, and
 * delete_ids removes them.
 */
#include "rest/table_writes.hpp"

#include <set>

#include "api/error.hpp"
#include "api/policy_compiler.hpp"
#include "api/row_guards.hpp"
#include "rest/server_columns.hpp"
#include "rest/write_guard.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::rest {

namespace {

using Object = boost::json::object;

void require_writable(const Resource& resource, std::string_view action) {
  // Resources whose policy is not writable answer 405.
  if (!resource.policy->writable)
    api::fail(405, "55000", "cannot " + std::string(action) + " view \"" + resource.name() + "\"");
}

// The first primary-key column serves as the row id everywhere here, so the table's key must have
// at least one column.
const std::string& primary_key(const Resource& resource) { return resource.table->primary_key.front(); }

// A single object is one row, and an array must hold only objects. An empty array yields no rows;
// any other JSON is rejected.
std::vector<const Object*> body_rows(const boost::json::value& body) {
  std::vector<const Object*> rows;
  if (body.is_object()) rows.push_back(&body.as_object());
  else if (body.is_array())
    for (const auto& item : body.as_array()) {
      if (!item.is_object()) api::fail(400, "PGRST102", "All object keys must match");
      rows.push_back(&item.as_object());
    }
  else api::fail(400, "PGRST102", "Empty or invalid json");
  return rows;
}

const schema::Column& writable_column(const Resource& resource, std::string_view name) {
  // Unknown names fail with 400 before any SQL is built.
  const schema::Column* column = resource.table->column(name);
  if (!column)
    api::fail(400, "PGRST204", "Could not find the '" + std::string(name) + "' column of '" +
                                   resource.name() + "' in the schema cache");
  return *column;
}

std::string text_of(const StoredValue& value) {
  // A literal default, which is SQL text, takes precedence. Values other than strings and 64-bit
  // integers give empty text.
  if (!value.literal.empty()) return value.literal;
  if (auto* text = std::get_if<std::string>(&value.value)) return *text;
  if (auto* number = std::get_if<std::int64_t>(&value.value)) return std::to_string(*number);
  return {};
}

// Only these two defaults count as generated; the server fills them itself instead of leaving them
// to the engine.
bool generated(const schema::Column& column) {
  return column.default_kind == schema::DefaultKind::random_uuid || column.default_kind == schema::DefaultKind::now;
}

// Rows among `ids` that break `predicate`: any means the write is refused. A predicate
// that is NULL (a caller value such as the organisation is missing) counts as broken.
void check_rows(const BuildContext& context, db::Session& session, const Resource& resource,
                const std::optional<std::string>& predicate, const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  // With no predicate at all, any id refuses the write.
  if (!predicate) refuse_row(resource);
  db::Params params;
  std::string in = ids_condition(resource, ids, params);
  std::string check = api::write_rule(*predicate, context.caller, "t0", params);
  // ids_condition leaves a {t} placeholder for the alias; every occurrence becomes t0 to match the
  // FROM clause. The ids are bound before the rule's parameters, matching their order in the SQL.
  for (std::size_t at = in.find("{t}"); at != std::string::npos; at = in.find("{t}")) in.replace(at, 3, "t0");
  auto result = session.query("SELECT COUNT(*) FROM " + quote_identifier(resource.table->name) +
                                  " AS t0 WHERE " + in + " AND NOT COALESCE(" + check + ", FALSE)",
                              params);
  // COALESCE turns a NULL predicate into a failure, and a single failing row refuses the whole
  // write.
  if (result.integer(0, 0).value_or(0) > 0) refuse_row(resource);
}

// The update rules that allow changing every one of `columns`, OR-ed.
std::string update_using(const BuildContext& context, const Resource& resource,
                         const std::set<std::string>& columns, db::Params& params) {
  std::string sql;
  for (const auto& rule : resource.policy->updates) {
    // A rule counts only if it lists every changed column. For changes {a, b}, a rule covering
    // only a is skipped. With an empty set, all_of is true, so every rule applies.
    bool covers = std::all_of(columns.begin(), columns.end(),
                              [&](const std::string& column) { return rule.columns.contains(column); });
    if (!covers) continue;
    sql += (sql.empty() ? "" : " OR ") + api::write_rule(rule.using_predicate, context.caller, "t0", params);
  }
  // No covering rule means 403, before any row is read.
  if (sql.empty()) api::fail(403, "42501", "permission denied for table " + resource.name());
  return "(" + sql + ")";
}

// Columns of `row` whose value differs from the stored row as the caller reads it: only
// these need update rights. A masked column compares as its mask, so whether a sent value
// equals a hidden one never shows.
std::set<std::string> changed_columns(const BuildContext& context, db::Session& session, const Resource& resource,
                                      const std::string& id, const Object& row, const std::vector<std::string>& conflict) {
  std::vector<std::string> names;
  std::string list;
  db::Params params;
  for (const auto& [key, value] : row) {
    // Conflict-target columns identify the row rather than change it, so they never need update
    // rights.
    if (std::find(conflict.begin(), conflict.end(), key) != conflict.end()) continue;
    names.emplace_back(key);
    list += (list.empty() ? "" : ", ") + read_column_sql(context, resource, "t0", std::string(key), params);
  }
  std::set<std::string> changed;
  // With nothing to compare, no query runs; the empty result lets update_using accept any rule.
  if (names.empty()) return changed;
  // The id is bound last because its placeholder follows the column expressions.
  params.push_back(id);
  auto stored = session.query("SELECT " + list + " FROM " + quote_identifier(resource.table->name) + " AS t0 WHERE t0." +
                                  quote_identifier(primary_key(resource)) + " = ?",
                              params);
  for (std::size_t i = 0; i < names.size(); ++i) {
    db::Value incoming = schema::value_from_json(*resource.table->column(names[i]), row.at(names[i]));
    // at(0) throws if no stored row has this id.
    const db::Value& current = stored.rows.at(0).at(i);
    bool same = incoming == current;
    if (!same) {
      // Booleans come back from SQLite as integers.
      auto* flag = std::get_if<bool>(&incoming);
      auto* number = std::get_if<std::int64_t>(&current);
      // Example: a sent true against a stored 1 counts as unchanged.
      same = flag && number && (*flag ? 1 : 0) == *number;
    }
    if (!same) changed.insert(names[i]);
  }
  return changed;
}

// Keys of the rows (alias t0) matching `where`.
std::vector<std::string> matching_ids(db::Session& session, const Resource& resource, const std::string& where,
                                      const db::Params& params) {
  auto result = session.query("SELECT t0." + quote_identifier(primary_key(resource)) + " FROM " +
                                  quote_identifier(resource.table->name) + " AS t0 WHERE " + where,
                              params);
  std::vector<std::string> ids;
  // A NULL key becomes empty text.
  for (std::size_t r = 0; r < result.rows.size(); ++r) ids.push_back(result.text(r, 0).value_or(""));
  return ids;
}

std::string visible(const BuildContext& context, const Resource& resource, db::Params& params) {
  return read_predicate_sql(context, resource, "t0", params);
}

StoredRow stored_values(const Resource& resource, const Object& values) {
  StoredRow row;
  for (const auto& [key, value] : values)
    row[std::string(key)] = StoredValue{schema::value_from_json(*resource.table->column(key), value), {}};
  return row;
}

// `SET a = ?, b = ?` for `row`, in the row's order.
std::string set_list(const StoredRow& row, db::Params& params) {
  std::string set;
  for (const auto& [name, value] : row) {
    set += (set.empty() ? "" : ", ") + quote_identifier(name) + " = ?";
    // Values are pushed in placeholder order, so these parameters must come before any WHERE
    // parameters.
    params.push_back(value.value);
  }
  return set;
}

// What one body row stores in `columns` (what the INSERT names), plus the schema defaults of
// the other columns, which unique keys may include.
StoredRow insert_row(const Resource& resource, const std::vector<std::string>& columns, const Object& row,
                     bool missing_default, const std::string& now) {
  StoredRow stored;
  for (const auto& name : columns) {
    const schema::Column& column = *resource.table->column(name);
    const boost::json::value* value = row.if_contains(name);
    StoredValue out;
    // A missing value takes its default only when missing defaults were requested or the default
    // is generated. Otherwise the column keeps an empty StoredValue.
    if (!value && (missing_default || generated(column))) {
      // now is the one timestamp of the request, so every row gets the same text.
      if (column.default_kind == schema::DefaultKind::random_uuid) out.value = crypto::random_uuid();
      else if (column.default_kind == schema::DefaultKind::now) out.value = now;
      else if (column.default_kind == schema::DefaultKind::literal) out.literal = column.default_literal;
    } else if (value) {
      out.value = schema::value_from_json(column, *value);
    }
    stored[name] = std::move(out);
  }
  // Literal defaults of columns outside the INSERT are recorded with a Null value and their
  // literal. This lets unique-key matching see them, while insert_one writes only `columns`.
  for (const auto& column : resource.table->columns)
    if (column.default_kind == schema::DefaultKind::literal && !stored.contains(column.name))
      stored[column.name] = StoredValue{db::Null{}, column.default_literal};
  return stored;
}

void insert_one(db::Session& session, const Resource& resource, const std::vector<std::string>& columns,
                const StoredRow& row) {
  db::Params params;
  std::string names, values;
  for (const auto& name : columns) {
    names += (names.empty() ? "" : ", ") + quote_identifier(name);
    const StoredValue& value = row.at(name);
    // A literal is spliced into the statement as SQL text, not bound.
    if (!value.literal.empty()) {
      values += (values.empty() ? "" : ", ") + value.literal;
      continue;
    }
    values += values.empty() ? "?" : ", ?";
    params.push_back(value.value);
  }
  session.query("INSERT INTO " + quote_identifier(resource.table->name) + " (" + names + ") VALUES (" + values + ")",
                params);
}

// The update half of an upsert: the caller's changed columns go onto the stored row it may see.
void merge_into(const BuildContext& context, db::Session& session, const Resource& resource, WriteGuard& guard,
                const ServerValues& server, const std::string& id, const Object& sent,
                const std::vector<std::string>& target) {
  // The conflict target is excluded, so the columns that matched the row never demand update
  // rights.
  std::set<std::string> changing = changed_columns(context, session, resource, id, sent, target);
  db::Params params;
  std::string allowed = update_using(context, resource, changing, params);
  std::string readable = visible(context, resource, params);
  params.push_back(id);
  const std::string table = quote_identifier(resource.table->name);
  const std::string pk = quote_identifier(primary_key(resource));
  // One query confirms that the row passes a covering update rule and is readable; the parameters
  // were pushed in the same order as allowed, readable and the id.
  if (session.query("SELECT 1 FROM " + table + " AS t0 WHERE " + allowed + " AND " + readable + " AND t0." + pk + " = ?",
                    params)
          .empty())
    refuse_row(resource);
  api::check_guards(session, *resource.policy, context.caller, api::GuardMoment::before, {id}, changing);
  Object changes;
  for (const auto& name : changing) changes[name] = sent.at(name);
  // update_values adds server-set columns. If nothing remains, the UPDATE and after-guards are
  // skipped, but update_check below still runs.
  StoredRow values = stored_values(resource, update_values(*resource.policy, server, changes));
  if (!values.empty()) {
    guard.check_update(values, "t0." + pk + " = ?", {id});
    db::Params set_params;
    std::string set = set_list(values, set_params);
    set_params.push_back(id);
    session.query("UPDATE " + table + " SET " + set + " WHERE " + pk + " = ?", set_params);
    api::check_guards(session, *resource.policy, context.caller, api::GuardMoment::after, {id}, changing);
  }
  check_rows(context, session, resource, resource.policy->update_check, {id});
}

}  // namespace

// Serialises the ids as a JSON array of strings.
std::string ids_json(const std::vector<std::string>& ids) {
  boost::json::array array;
  for (const auto& id : ids) array.emplace_back(id);
  return boost::json::serialize(array);
}

std::string ids_condition(const Resource& resource, const std::vector<std::string>& ids, db::Params& params) {
  std::string sql = "{t}." + quote_identifier(primary_key(resource)) + " IN (";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    sql += i ? ", ?" : "?";
    params.push_back(ids[i]);
  }
  // No ids gives "1 = 0", which matches nothing and binds no parameters.
  return ids.empty() ? "1 = 0" : sql + ")";
}

std::vector<std::string> insert_rows(const BuildContext& context, db::Session& session,
                                     const Resource& resource, const Query& query,
                                     const Preferences& preferences, const boost::json::value& body) {
  require_writable(resource, "insert into");
  const api::Policy& policy = *resource.policy;
  // One timestamp and user id serve every row of the request.
  const ServerValues server{context.caller.user_id, schema::now_timestamp(), &context.caller};
  std::vector<Object> rows;  // with the server's columns
  std::vector<Object> sent;  // the client's own columns, for the update half of an upsert
  for (const auto* row : body_rows(body)) {
    rows.push_back(insert_values(policy, server, *row));
    // derive may add derived columns to the row just built.
    if (policy.server_columns.derive) policy.server_columns.derive(context.caller, session, rows.back());
    sent.push_back(client_columns(policy, server, *row));
  }
  // An empty array writes nothing and returns no ids.
  if (rows.empty()) return {};

  std::vector<std::string> columns;
  std::set<std::string> seen;
  auto add_column = [&](std::string_view name) {
    writable_column(resource, name);
    if (seen.insert(std::string(name)).second) columns.emplace_back(name);
  };
  // columns= fixes the list. Otherwise the list is the union of every row's keys in first-seen
  // order, each checked to be a column.
  if (!query.columns.empty()) for (const auto& name : query.columns) add_column(name);
  else for (const auto& row : rows) for (const auto& [key, value] : row) add_column(key);
  // Server, derived and generated columns are always added, deduplicated through `seen`.
  for (const auto& name : insert_server_columns(policy, server)) add_column(name);
  for (const auto& column : policy.server_columns.derived) add_column(column);
  // Generated defaults are filled here so both engines store the same text.
  for (const auto& column : resource.table->columns)
    if (generated(column)) add_column(column.name);
  // columns= names what the body may write.
  if (!query.columns.empty())
    for (auto& row : sent)
      for (auto it = row.begin(); it != row.end();) it = seen.contains(std::string(it->key())) ? it + 1 : row.erase(it);

  bool upsert = preferences.merge_duplicates || preferences.ignore_duplicates;
  // The primary key is the default conflict target; on_conflict names are validated and then
  // mapped by conflict_target.
  std::vector<std::string> target = resource.table->primary_key;
  if (!query.on_conflict.empty()) {
    for (const auto& name : query.on_conflict) writable_column(resource, name);
    target = conflict_target(resource, query.on_conflict);
  }

  WriteGuard guard(context, session, resource);
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    StoredRow row = insert_row(resource, columns, rows[i], preferences.missing_default, server.now);
    if (upsert) {
      if (auto existing = guard.visible_match(target, row)) {
        // A duplicate ignored this way contributes no id.
        if (preferences.ignore_duplicates) continue;
        merge_into(context, session, resource, guard, server, *existing, sent[i], target);
        ids.push_back(*existing);
        continue;
      }
    }
    // Refused before the engine could report keys or references of rows the caller cannot see.
    if (!policy.insert_check) refuse_row(resource);
    // The guard sees the full row, including defaults, before the engine does.
    guard.check_insert(row);
    insert_one(session, resource, columns, row);
    auto key = row.find(primary_key(resource));
    // The id is the stored primary-key text, or empty if the key is not among the stored values.
    std::string id = key == row.end() ? std::string() : text_of(key->second);
    check_rows(context, session, resource, policy.insert_check, {id});
    api::check_guards(session, policy, context.caller, api::GuardMoment::after, {id});
    ids.push_back(id);
  }
  return ids;
}

std::vector<std::string> update_rows(const BuildContext& context, db::Session& session,
                                     const Resource& resource, const Query& query,
                                     const boost::json::value& body) {
  require_writable(resource, "update");
  // Every body key must be a column, including keys that client_columns may later drop.
  if (!body.is_object()) api::fail(400, "PGRST102", "Empty or invalid json");
  for (const auto& [key, value] : body.as_object()) writable_column(resource, key);
  const ServerValues server{context.caller.user_id, schema::now_timestamp(), &context.caller};
  Object sent = client_columns(*resource.policy, server, body.as_object());
  StoredRow values = stored_values(resource, update_values(*resource.policy, server, sent));
  // If nothing is left to set, no rows are touched and the result is an empty list.
  if (values.empty()) return {};
  std::set<std::string> columns;
  for (const auto& [key, value] : sent) columns.insert(std::string(key));

  db::Params where_params;
  // The WHERE combines a covering update rule, readability and the request's filters, and its
  // parameters accumulate in that order.
  std::string where = update_using(context, resource, columns, where_params);
  where += " AND " + visible(context, resource, where_params);
  if (!query.where.items.empty())
    where += " AND " + build_filter_sql(context, resource, "t0", query.where, where_params);
  WriteGuard(context, session, resource).check_update(values, where, where_params);
  // The extra id query runs only when the policy has guards.
  if (!resource.policy->guards.empty())
    api::check_guards(session, *resource.policy, context.caller, api::GuardMoment::before,
                      matching_ids(session, resource, where, where_params), columns);

  db::Params params;
  std::string set = set_list(values, params);
  // SET parameters come first, then WHERE parameters, following their placeholders in the
  // statement.
  params.insert(params.end(), where_params.begin(), where_params.end());
  const std::string& pk = primary_key(resource);
  // RETURNING yields the ids actually updated, which are the ones checked afterwards.
  auto result = session.query("UPDATE " + quote_identifier(resource.table->name) + " AS t0 SET " + set +
                                  " WHERE " + where + " RETURNING " + quote_identifier(pk),
                              params);
  std::vector<std::string> ids;
  for (std::size_t r = 0; r < result.rows.size(); ++r) ids.push_back(result.text(r, 0).value_or(""));
  check_rows(context, session, resource, resource.policy->update_check, ids);
  api::check_guards(session, *resource.policy, context.caller, api::GuardMoment::after, ids, columns);
  return ids;
}

std::vector<std::string> rows_to_delete(const BuildContext& context, db::Session& session,
                                        const Resource& resource, const Query& query) {
  require_writable(resource, "delete from");
  // Without a delete rule, nothing matches and no error is raised.
  if (!resource.policy->delete_using) return {};
  db::Params params;
  std::string where = api::write_rule(*resource.policy->delete_using, context.caller, "t0", params);
  where += " AND " + visible(context, resource, params);
  if (!query.where.items.empty())
    where += " AND " + build_filter_sql(context, resource, "t0", query.where, params);
  // These ids are fixed now; delete_ids later removes exactly them.
  std::vector<std::string> ids = matching_ids(session, resource, where, params);
  api::check_guards(session, *resource.policy, context.caller, api::GuardMoment::before, ids);
  return ids;
}

void delete_ids(db::Session& session, const Resource& resource, const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  db::Params params;
  std::string in = ids_condition(resource, ids, params);
  // The DELETE has no alias, so "{t}." is removed. The empty case, which has no placeholder,
  // returned above.
  in.replace(in.find("{t}."), 4, "");
  session.query("DELETE FROM " + quote_identifier(resource.table->name) + " WHERE " + in, params);
}

}  // namespace brixel::rest
