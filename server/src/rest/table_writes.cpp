#include "rest/table_writes.hpp"

#include <set>

#include "api/error.hpp"
#include "rest/values.hpp"
#include "util/crypto.hpp"

namespace brixel::rest {

namespace {

using Object = boost::json::object;

[[noreturn]] void policy_violation(const Resource& resource) {
  api::fail(403, "42501",
            "new row violates row-level security policy for table \"" + resource.name() + "\"");
}

void require_writable(const Resource& resource, std::string_view action) {
  if (!resource.policy->writable)
    api::fail(405, "55000", "cannot " + std::string(action) + " view \"" + resource.name() + "\"");
}

const std::string& primary_key(const Resource& resource) { return resource.table->primary_key.front(); }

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
  const schema::Column* column = resource.table->column(name);
  if (!column)
    api::fail(400, "PGRST204", "Could not find the '" + std::string(name) + "' column of '" +
                                   resource.name() + "' in the schema cache");
  return *column;
}

std::string text_of(const db::Value& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return {};
}

// Rows among `ids` that break `predicate`: any means the write is refused. A predicate
// that is NULL (a caller value such as the organisation is missing) counts as broken.
void check_rows(const BuildContext& context, db::Session& session, const Resource& resource,
                const std::optional<std::string>& predicate, const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  if (!predicate) policy_violation(resource);
  db::Params params;
  std::string in = ids_condition(resource, ids, params);
  std::string check = api::bind_predicate(*predicate, "t0", context.caller, params);
  for (std::size_t at = in.find("{t}"); at != std::string::npos; at = in.find("{t}")) in.replace(at, 3, "t0");
  auto result = session.query("SELECT COUNT(*) FROM " + quote_identifier(resource.table->name) +
                                  " AS t0 WHERE " + in + " AND NOT COALESCE(" + check + ", FALSE)",
                              params);
  if (result.integer(0, 0).value_or(0) > 0) policy_violation(resource);
}

// The update rules that allow changing every one of `columns`, OR-ed.
std::string update_using(const BuildContext& context, const Resource& resource,
                         const std::set<std::string>& columns, db::Params& params) {
  std::string sql;
  for (const auto& rule : resource.policy->updates) {
    bool covers = std::all_of(columns.begin(), columns.end(),
                              [&](const std::string& column) { return rule.columns.contains(column); });
    if (!covers) continue;
    sql += (sql.empty() ? "" : " OR ") + api::bind_predicate(rule.using_predicate, "t0", context.caller, params);
  }
  if (sql.empty()) api::fail(403, "42501", "permission denied for table " + resource.name());
  return "(" + sql + ")";
}

// Columns of `row` whose value differs from the stored row: only these need update rights.
std::set<std::string> changed_columns(db::Session& session, const Resource& resource, const std::string& id,
                                      const Object& row, const std::vector<std::string>& conflict) {
  std::vector<std::string> names;
  std::string list;
  for (const auto& [key, value] : row) {
    if (std::find(conflict.begin(), conflict.end(), key) != conflict.end()) continue;
    names.emplace_back(key);
    list += (list.empty() ? "" : ", ") + quote_identifier(key);
  }
  std::set<std::string> changed;
  if (names.empty()) return changed;
  auto stored = session.query("SELECT " + list + " FROM " + quote_identifier(resource.table->name) + " WHERE " +
                                  quote_identifier(primary_key(resource)) + " = ?",
                              {id});
  for (std::size_t i = 0; i < names.size(); ++i) {
    db::Value incoming = value_from_json(*resource.table->column(names[i]), row.at(names[i]));
    const db::Value& current = stored.rows.at(0).at(i);
    bool same = incoming == current;
    if (!same) {
      // Booleans come back from SQLite as integers.
      auto* flag = std::get_if<bool>(&incoming);
      auto* number = std::get_if<std::int64_t>(&current);
      same = flag && number && (*flag ? 1 : 0) == *number;
    }
    if (!same) changed.insert(names[i]);
  }
  return changed;
}

std::string visible(const BuildContext& context, const Resource& resource, db::Params& params) {
  return resource.policy->select ? api::bind_predicate(*resource.policy->select, "t0", context.caller, params)
                                 : std::string("1 = 0");
}

}  // namespace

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
  return ids.empty() ? "1 = 0" : sql + ")";
}

std::vector<std::string> insert_rows(const BuildContext& context, db::Session& session,
                                     const Resource& resource, const Query& query,
                                     const Preferences& preferences, const boost::json::value& body) {
  require_writable(resource, "insert into");
  auto rows = body_rows(body);
  if (rows.empty()) return {};

  std::vector<std::string> columns;
  std::set<std::string> seen;
  auto add_column = [&](std::string_view name) {
    writable_column(resource, name);
    if (seen.insert(std::string(name)).second) columns.emplace_back(name);
  };
  if (!query.columns.empty()) for (const auto& name : query.columns) add_column(name);
  else for (const auto* row : rows) for (const auto& [key, value] : *row) add_column(key);
  // Generated defaults are filled here so both engines store the same text.
  for (const auto& column : resource.table->columns)
    if ((column.default_kind == schema::DefaultKind::random_uuid || column.default_kind == schema::DefaultKind::now) &&
        !seen.contains(column.name)) {
      seen.insert(column.name);
      columns.push_back(column.name);
    }

  std::vector<std::string> conflict = query.on_conflict;
  bool upsert = preferences.merge_duplicates || preferences.ignore_duplicates;
  if (upsert && conflict.empty()) conflict = resource.table->primary_key;
  for (const auto& name : conflict) writable_column(resource, name);

  std::vector<std::string> ids;
  const std::string& pk = primary_key(resource);
  for (const auto* row : rows) {
    db::Params params;
    std::string placeholders;
    std::string id;
    for (const auto& name : columns) {
      const schema::Column& column = *resource.table->column(name);
      const boost::json::value* value = row->if_contains(name);
      db::Value stored;
      bool generated = column.default_kind == schema::DefaultKind::random_uuid ||
                       column.default_kind == schema::DefaultKind::now;
      if (!value && (preferences.missing_default || generated)) {
        if (column.default_kind == schema::DefaultKind::random_uuid) stored = crypto::random_uuid();
        else if (column.default_kind == schema::DefaultKind::now) stored = now_timestamp();
        else if (column.default_kind == schema::DefaultKind::literal) {
          placeholders += (placeholders.empty() ? "" : ", ") + column.default_literal;
          if (name == pk) id = column.default_literal;
          continue;
        } else stored = db::Null{};
      } else {
        stored = value ? value_from_json(column, *value) : db::Value{db::Null{}};
      }
      if (name == pk) id = text_of(stored);
      params.push_back(stored);
      placeholders += placeholders.empty() ? "?" : ", ?";
    }
    std::string column_list;
    for (const auto& name : columns) column_list += (column_list.empty() ? "" : ", ") + quote_identifier(name);
    std::string sql = "INSERT INTO " + quote_identifier(resource.table->name) + " (" + column_list +
                      ") VALUES (" + placeholders + ")";

    if (upsert) {
      // The existing row, if any, must be one the caller may update.
      std::string where;
      db::Params probe_params;
      for (const auto& name : conflict) {
        const boost::json::value* value = row->if_contains(name);
        if (!value) { where.clear(); break; }
        where += (where.empty() ? "" : " AND ") + std::string("t0.") + quote_identifier(name) + " = ?";
        probe_params.push_back(value_from_json(*resource.table->column(name), *value));
      }
      if (!where.empty()) {
        auto existing = session.query("SELECT t0." + quote_identifier(pk) + " FROM " +
                                          quote_identifier(resource.table->name) + " AS t0 WHERE " + where,
                                      probe_params);
        if (!existing.empty()) {
          std::string existing_id = existing.text(0, 0).value_or("");
          if (preferences.ignore_duplicates) continue;
          std::set<std::string> changing = changed_columns(session, resource, existing_id, *row, conflict);
          db::Params using_params;
          std::string allowed = update_using(context, resource, changing, using_params);
          std::string vis = visible(context, resource, using_params);
          using_params.push_back(existing_id);
          auto ok = session.query("SELECT 1 FROM " + quote_identifier(resource.table->name) + " AS t0 WHERE " +
                                      allowed + " AND " + vis + " AND t0." + quote_identifier(pk) + " = ?",
                                  using_params);
          if (ok.empty()) policy_violation(resource);
          std::string set;
          db::Params set_params;
          for (const auto& name : changing) {
            set += (set.empty() ? "" : ", ") + quote_identifier(name) + " = ?";
            set_params.push_back(value_from_json(*resource.table->column(name), row->at(name)));
          }
          if (!set.empty()) {
            set_params.push_back(existing_id);
            session.query("UPDATE " + quote_identifier(resource.table->name) + " SET " + set + " WHERE " +
                              quote_identifier(pk) + " = ?",
                          set_params);
          }
          check_rows(context, session, resource, resource.policy->update_check, {existing_id});
          ids.push_back(existing_id);
          continue;
        }
      }
    }
    session.query(sql, params);
    check_rows(context, session, resource, resource.policy->insert_check, {id});
    ids.push_back(id);
  }
  return ids;
}

std::vector<std::string> update_rows(const BuildContext& context, db::Session& session,
                                     const Resource& resource, const Query& query,
                                     const boost::json::value& body) {
  require_writable(resource, "update");
  if (!body.is_object()) api::fail(400, "PGRST102", "Empty or invalid json");
  const Object& values = body.as_object();
  if (values.empty()) return {};
  std::set<std::string> columns;
  for (const auto& [key, value] : values) columns.insert(writable_column(resource, key).name);

  db::Params params;
  std::string set;
  for (const auto& [key, value] : values) {
    set += (set.empty() ? "" : ", ") + quote_identifier(key) + " = ?";
    params.push_back(value_from_json(*resource.table->column(key), value));
  }
  std::string where = update_using(context, resource, columns, params);
  where += " AND " + visible(context, resource, params);
  if (!query.where.items.empty())
    where += " AND " + build_filter_sql(context, resource, "t0", query.where, params);
  const std::string& pk = primary_key(resource);
  auto result = session.query("UPDATE " + quote_identifier(resource.table->name) + " AS t0 SET " + set +
                                  " WHERE " + where + " RETURNING " + quote_identifier(pk),
                              params);
  std::vector<std::string> ids;
  for (std::size_t r = 0; r < result.rows.size(); ++r) ids.push_back(result.text(r, 0).value_or(""));
  check_rows(context, session, resource, resource.policy->update_check, ids);
  return ids;
}

std::vector<std::string> rows_to_delete(const BuildContext& context, db::Session& session,
                                        const Resource& resource, const Query& query) {
  require_writable(resource, "delete from");
  if (!resource.policy->delete_using) return {};
  db::Params params;
  std::string where = api::bind_predicate(*resource.policy->delete_using, "t0", context.caller, params);
  where += " AND " + visible(context, resource, params);
  if (!query.where.items.empty())
    where += " AND " + build_filter_sql(context, resource, "t0", query.where, params);
  auto result = session.query("SELECT t0." + quote_identifier(primary_key(resource)) + " FROM " +
                                  quote_identifier(resource.table->name) + " AS t0 WHERE " + where,
                              params);
  std::vector<std::string> ids;
  for (std::size_t r = 0; r < result.rows.size(); ++r) ids.push_back(result.text(r, 0).value_or(""));
  return ids;
}

void delete_ids(db::Session& session, const Resource& resource, const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  db::Params params;
  std::string in = ids_condition(resource, ids, params);
  in.replace(in.find("{t}."), 4, "");
  session.query("DELETE FROM " + quote_identifier(resource.table->name) + " WHERE " + in, params);
}

}  // namespace brixel::rest
