/*
 * Turns a parsed Query into SQL for PostgreSQL or SQLite: the select list, embedded resources as
 * correlated subqueries that build JSON, filters, order, limit and offset, all wrapped in each
 * table's read policy. Builder walks the select items and filters, appending bound values to a
 * params list in the same order as their "?" placeholders appear in the text, and records in
 * RequestSlots where each request value went so a plan of the same shape can be rebound.
 * with_caller finally prefixes a caller CTE and shifts those slots. RowsJson then writes the rows
 * that such a plan returns as one JSON array.
 */
#include "rest/sql_builder.hpp"

#include <functional>

#include "api/error.hpp"
#include "api/policy_compiler.hpp"
#include "schema/values.hpp"

namespace brixel::rest {

namespace {

using schema::Type;

// What one statement may hold; beyond this the engines fail (SQLite first), so the planner
// refuses with a clear answer instead.
constexpr int kMaxEmbedDepth = 4;
constexpr int kMaxEmbeds = 100;
constexpr std::size_t kMaxColumns = 1000;
constexpr std::size_t kMaxBoundValues = 10000;

// A caller whose profile the statement reads itself: the caller's values come first.
void with_caller(const BuildContext& context, SelectPlan& plan) {
  // The caller's parameters are placed before the plan's, so every recorded slot moves up by their
  // count: with 2 caller values, slot 0 becomes slot 2.
  if (!context.caller.profile_in_statement) return;
  db::Params params;
  std::string cte = api::caller_cte(context.caller, context.dialect, params, plan.sql);
  plan.sql = "WITH " + cte + " " + plan.sql;
  for (auto& slot : plan.slots) slot.param += params.size();
  params.insert(params.end(), plan.params.begin(), plan.params.end());
  plan.params = std::move(params);
}

void check_bound_values(const db::Params& params) {
  if (params.size() > kMaxBoundValues)
    api::fail_too_complex("at most " + std::to_string(kMaxBoundValues) + " values can be bound");
}

// A JSON array from `{a,b}` or JSON array text, serialised: the bound value of cs/cd/ov.
std::string array_json(const std::string& raw) {
  boost::json::array items;
  if (raw.size() >= 2 && raw.front() == '{' && raw.back() == '}') {
    std::string body = raw.substr(1, raw.size() - 2);
    std::size_t start = 0;
    // start may reach body.size() after a trailing comma, which yields one last empty item.
    while (!body.empty() && start <= body.size()) {
      auto comma = body.find(',', start);
      std::string part = body.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (part.size() >= 2 && part.front() == '"' && part.back() == '"') part = part.substr(1, part.size() - 2);
      items.emplace_back(part);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  } else {
    boost::system::error_code error;
    auto parsed = boost::json::parse(raw, error);
    if (error || !parsed.is_array()) api::fail(400, "22P02", "malformed array literal: \"" + raw + "\"");
    items = parsed.as_array();
  }
  return boost::json::serialize(items);
}

// Holds the counters of one statement: aliases t0, t1, … in the order they are handed out, the
// embed and column totals checked against the limits, and the current embedding depth.
struct Builder {
  const BuildContext& context;
  // Where request values go, when the plan is to be reused (plan.params only).
  std::vector<RequestSlot>* slots = nullptr;
  int next_alias = 0;
  int embeds = 0;
  int depth = 0;
  std::size_t columns = 0;

  void count_column() {
    if (++columns > kMaxColumns) api::fail_too_complex("at most " + std::to_string(kMaxColumns) + " columns can be selected");
  }

  bool pg() const { return context.dialect == db::Dialect::postgres; }

  std::string alias() { return "t" + std::to_string(next_alias++); }

  std::string column_expr(const Resource& resource, const std::string& alias,
                          const std::string& column, db::Params& params) {
    return read_column_sql(context, resource, alias, column, params);
  }

  // A column value as a JSON value inside an SQL-built object.
  std::string json_value(Type type, const std::string& expr) {
    // PostgreSQL's own JSON already types every column right (sessions run in UTC).
    if (pg()) return expr;
    // In SQLite a boolean is a number, so it is turned into JSON true or false; JSON and array
    // columns are stored as text and json() embeds them as JSON rather than as strings.
    switch (type) {
      case Type::boolean:
        return "CASE WHEN " + expr + " IS NULL THEN NULL WHEN " + expr +
               " THEN json('true') ELSE json('false') END";
      case Type::json:
      case Type::text_array: return "json(" + expr + ")";
      default: return expr;
    }
  }

  std::string json_object(const std::vector<std::pair<std::string, std::string>>& pairs) {
    // SQLite caps function arguments; large objects are built in pieces.
    std::string function = pg() ? "json_build_object" : "json_object";
    std::string sql;
    std::size_t index = 0;
    // Keys become SQL string literals with single quotes doubled.
    auto key = [&](const std::string& name) {
      std::string quoted = "'";
      for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
      return quoted + "'";
    };
    // json_build_object takes a key and a value per pair, so 50 pairs fill its 100 arguments.
    if (pg() && pairs.size() <= 50) {
      sql = "json_build_object(";
      for (std::size_t n = 0; n < pairs.size(); ++n)
        sql += (n ? ", " : "") + key(pairs[n].first) + ", " + pairs[n].second;
      return sql + ")";
    }
    if (pg()) {
      // json_build_object caps at 100 arguments; wider rows are merged as jsonb.
      std::string merged;
      // Pieces of at most 50 pairs: 120 pairs make three jsonb_build_object calls of 50, 50 and
      // 20, joined with ||.
      while (index < pairs.size()) {
        std::string piece = "jsonb_build_object(";
        for (std::size_t n = 0; n < 50 && index < pairs.size(); ++n, ++index)
          piece += (n ? ", " : "") + key(pairs[index].first) + ", " + pairs[index].second;
        merged += (merged.empty() ? "" : " || ") + piece + ")";
      }
      return "(" + merged + ")::json";
    }
    sql = function + "(";
    for (std::size_t n = 0; n < 50 && index < pairs.size(); ++n, ++index)
      sql += (n ? ", " : "") + key(pairs[index].first) + ", " + pairs[index].second;
    sql += ")";
    // SQLite gets the first 50 pairs in json_object, then the rest added by nested json_insert
    // calls, 50 at a time, each key given as the path $."name".
    while (index < pairs.size()) {
      std::string more = "json_insert(" + sql;
      for (std::size_t n = 0; n < 50 && index < pairs.size(); ++n, ++index)
        more += ", '$.\"" + pairs[index].first + "\"', " + pairs[index].second;
      sql = more + ")";
    }
    return sql;
  }

  std::vector<SelectItem> expand(const Resource& resource, const std::vector<SelectItem>& items) {
    std::vector<SelectItem> out;
    auto add_all = [&] {
      for (const auto& column : resource.table->columns) {
        SelectItem item;
        item.name = column.name;
        out.push_back(item);
      }
    };
    // An empty select means every column of the table; a "*" among other items expands in place,
    // so "id,*" lists id and then every column again.
    if (items.empty()) add_all();
    for (const auto& item : items) {
      if (!item.is_embed && item.name == "*") add_all();
      else out.push_back(item);
    }
    return out;
  }

  // Join condition, the target's read policy and the filters aimed at this embed.
  std::string embed_where(const Relation& relation, const std::string& a, const std::string& parent_alias,
                          const std::string& embed_path, const Query& query, db::Params& params) {
    const Resource& target = relation.target;
    // The first condition joins the target to its parent; the target's read policy is then always
    // added, so an embed never shows rows the caller could not read directly.
    std::string where = a + "." + quote_identifier(relation.target_column) + " = " + parent_alias + "." +
                        quote_identifier(relation.parent_column);
    where += " AND " + read_predicate_sql(context, target, a, params);
    Group embed_filters;
    for (const auto& condition : query.where.items)
      if (auto* filter = std::get_if<Filter>(&condition.node)) {
        auto dot = filter->column.rfind('.');
        // A filter belongs here when everything before its last dot is this embed's path:
        // "author.name" applies to embed "author" as a filter on name, and "a.b.c" to embed "a.b"
        // as one on c.
        if (dot != std::string::npos && filter->column.substr(0, dot) == embed_path) {
          Filter local = *filter;
          local.column = filter->column.substr(dot + 1);
          embed_filters.items.push_back(Condition{local});
        }
      }
    if (!embed_filters.items.empty()) where += " AND " + group_sql(target, a, embed_filters, params);
    return where;
  }

  // The embedded rows of one select item as one JSON value (object or array).
  std::string embed_sql(const Resource& parent, const std::string& parent_alias,
                        const SelectItem& item, const std::string& path, const Query& query,
                        db::Params& params) {
    if (++embeds > kMaxEmbeds) api::fail_too_complex("at most " + std::to_string(kMaxEmbeds) + " embedded resources are allowed");
    if (depth + 1 > kMaxEmbedDepth)
      api::fail_too_complex("embedded resources nest at most " + std::to_string(kMaxEmbedDepth) + " levels deep");
    Relation relation = resolve_relation(context.policies, context.catalog, parent, item.name, item.hint, context.caller);
    const Resource& target = relation.target;
    std::string a = alias();
    std::string key = item.alias.empty() ? item.name : item.alias;
    // Paths use the output key, so an aliased embed is filtered, ordered and paged under its
    // alias.
    std::string embed_path = path.empty() ? key : path + "." + key;

    // The depth is raised only while the embed's own items are built, so siblings all count from
    // the same level.
    ++depth;
    // The select-list values must be bound before the WHERE ones, because the object's
    // placeholders come first in the text.
    auto pairs = object_pairs(target, a, item.children, embed_path, query, params);
    --depth;
    std::string object = json_object(pairs);
    std::string from = " FROM " + quote_identifier(target.table->name) + " AS " + a + " WHERE " +
                       embed_where(relation, a, parent_alias, embed_path, query, params);
    // A to-one embed is a single object or null, and takes neither order nor paging.
    if (relation.to_one) return "(SELECT " + object + from + " LIMIT 1)";
    std::string order = order_sql(target, a, embed_order(query, embed_path), params);
    std::string limit;
    for (const auto& embed : query.embed_params)
      if (embed.path == embed_path) {
        if (embed.limit) limit += " LIMIT " + std::to_string(*embed.limit);
        else if (embed.offset && !pg()) limit += " LIMIT -1";
        if (embed.offset) limit += " OFFSET " + std::to_string(*embed.offset);
      }
    // json_agg over no rows is null, so coalesce turns it into an empty array.
    if (pg())
      return "(SELECT coalesce(json_agg(e.j), '[]'::json) FROM (SELECT " + object + " AS j" + from +
             order + limit + ") AS e)";
    return "(SELECT json_group_array(json(e.j)) FROM (SELECT " + object + " AS j" + from + order +
           limit + ") AS e)";
  }

  std::vector<OrderItem> embed_order(const Query& query, const std::string& path) {
    for (const auto& embed : query.embed_params)
      if (embed.path == path) return embed.order;
    return {};
  }

  std::vector<std::pair<std::string, std::string>> object_pairs(
      const Resource& resource, const std::string& a, const std::vector<SelectItem>& items,
      const std::string& path, const Query& query, db::Params& params) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& item : expand(resource, items)) {
      if (item.is_embed) {
        std::string sql = embed_sql(resource, a, item, path, query, params);
        // In SQLite the subquery yields JSON text, which json() keeps as JSON inside the parent
        // object.
        pairs.emplace_back(item.alias.empty() ? item.name : item.alias, pg() ? sql : "json(" + sql + ")");
        continue;
      }
      const schema::Column& column = require_column(resource, item.name);
      count_column();
      std::string expr = column_expr(resource, a, column.name, params);
      Type type = column.type;
      // A text cast also changes the JSON type, so the value is written as a string.
      if (item.cast == "text") {
        expr = "CAST(" + expr + " AS TEXT)";
        type = Type::text;
      }
      pairs.emplace_back(item.alias.empty() ? item.name : item.alias, json_value(type, expr));
    }
    return pairs;
  }

  // Masked columns sort by what the caller may read.
  std::string order_sql(const Resource& resource, const std::string& a, const std::vector<OrderItem>& order,
                        db::Params& params) {
    std::string sql;
    for (const auto& item : order) {
      if (item.column.find('.') != std::string::npos)
        api::fail(400, "PGRST100", "ordering by an embedded resource is not supported",
                  "use the embed's own order parameter");
      const schema::Column& column = require_column(resource, item.column);
      // Without an explicit choice nulls come first in descending order and last in ascending
      // order.
      bool nulls_first = item.nulls_first.value_or(item.descending);
      sql += (sql.empty() ? " ORDER BY " : ", ") + column_expr(resource, a, column.name, params) +
             (item.descending ? " DESC" : " ASC") + (nulls_first ? " NULLS FIRST" : " NULLS LAST");
    }
    return sql;
  }

  // Binds value `index` of a request's filter and notes where it went.
  void bind(db::Params& params, const Filter& filter, std::size_t index, RequestSlot::Kind kind,
            const schema::Column* column) {
    // params.size() before the push is the index the new value will have.
    RequestSlot slot{params.size(), filter.position, index, kind, column};
    params.push_back(request_value(slot, filter.values[index]));
    if (slots) slots->push_back(slot);
  }

  std::string filter_sql(const Resource& resource, const std::string& a, const Filter& filter,
                         db::Params& params) {
    if (filter.column.find('.') != std::string::npos)
      api::fail(400, "PGRST100", "filters on embedded resources are only supported at the top level");
    const schema::Column& column = require_column(resource, filter.column);
    // The column expression may bind values itself; it is built before the compared values,
    // matching their order in the text.
    std::string lhs = column_expr(resource, a, column.name, params);
    std::string sql;
    auto value = [&](std::size_t index) {
      bind(params, filter, index, RequestSlot::Kind::column, &column);
      return std::string("?");
    };
    auto compare = [&](const char* op) {
      if (filter.values.size() != 1) api::fail(400, "PGRST100", "failed to parse filter");
      return lhs + " " + op + " " + value(0);
    };
    switch (filter.op) {
      case FilterOp::eq: sql = compare("="); break;
      case FilterOp::neq: sql = compare("<>"); break;
      case FilterOp::gt: sql = compare(">"); break;
      case FilterOp::gte: sql = compare(">="); break;
      case FilterOp::lt: sql = compare("<"); break;
      case FilterOp::lte: sql = compare("<="); break;
      case FilterOp::like:
      case FilterOp::ilike: {
        if (filter.values.size() != 1) api::fail(400, "PGRST100", "failed to parse filter");
        // The pattern is bound as plain text, whatever the column's type.
        bind(params, filter, 0, RequestSlot::Kind::text, &column);
        std::string text = pg() ? "(" + lhs + ")::text" : lhs;
        // SQLite patterns use a backslash as escape character.
        if (filter.op == FilterOp::like) sql = text + (pg() ? " LIKE ?" : " LIKE ? ESCAPE '\\'");
        else sql = pg() ? text + " ILIKE ?" : "unicode_lower(" + text + ") LIKE unicode_lower(?) ESCAPE '\\'";
        break;
      }
      case FilterOp::is: {
        const std::string& what = filter.values.empty() ? std::string() : filter.values.front();
        // is.true and is.false in SQLite test the stored number, so null matches neither.
        if (what == "null" || what == "unknown") sql = lhs + " IS NULL";
        else if (what == "not_null") sql = lhs + " IS NOT NULL";
        else if (what == "true") sql = pg() ? lhs + " IS TRUE" : "(" + lhs + " IS NOT NULL AND " + lhs + " <> 0)";
        else if (what == "false") sql = pg() ? lhs + " IS FALSE" : "(" + lhs + " IS NOT NULL AND " + lhs + " = 0)";
        else api::fail(400, "PGRST100", "failed to parse filter (is." + what + ")");
        break;
      }
      case FilterOp::in: {
        // An empty in list matches no row; negated it matches every row.
        if (filter.values.empty()) {
          sql = "1 = 0";
          break;
        }
        sql = lhs + " IN (";
        for (std::size_t i = 0; i < filter.values.size(); ++i) sql += (i ? ", " : "") + value(i);
        sql += ")";
        break;
      }
      case FilterOp::cs:
      case FilterOp::cd:
      case FilterOp::ov:
        sql = array_filter(column, lhs, filter, params);
        break;
    }
    return filter.negated ? "NOT (" + sql + ")" : sql;
  }

  // Array containment on JSON arrays; values come as {a,b} or a JSON array.
  std::string array_filter(const schema::Column& column, const std::string& lhs, const Filter& filter,
                           db::Params& params) {
    // Only array and JSON columns take containment operators; others answer 400.
    if (column.type != Type::text_array && column.type != Type::json)
      api::fail(400, "42883", "operator does not exist for column " + column.name);
    if (filter.values.empty()) params.push_back(array_json(""));
    else bind(params, filter, 0, RequestSlot::Kind::array, &column);
    if (pg()) {
      if (filter.op == FilterOp::ov)
        return "EXISTS (SELECT 1 FROM jsonb_array_elements(" + lhs + ") AS w WHERE w.value IN (SELECT value FROM jsonb_array_elements(?::jsonb)))";
      // cs is @> (the column contains the values) and cd is <@ (the column is contained in them).
      return "(" + lhs + (filter.op == FilterOp::cs ? " @> " : " <@ ") + "?::jsonb)";
    }
    // In SQLite cs holds when no bound value is missing from the column, cd when no column element
    // is missing from the values, and ov when some element is shared; a null column matches none
    // of them.
    if (filter.op == FilterOp::cs)
      return "(" + lhs + " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM json_each(?) AS w WHERE w.value NOT IN (SELECT value FROM json_each(" + lhs + "))))";
    if (filter.op == FilterOp::cd)
      return "(" + lhs + " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM json_each(" + lhs + ") AS w WHERE w.value NOT IN (SELECT value FROM json_each(?))))";
    return "(" + lhs + " IS NOT NULL AND EXISTS (SELECT 1 FROM json_each(" + lhs + ") AS w WHERE w.value IN (SELECT value FROM json_each(?))))";
  }

  std::string group_sql(const Resource& resource, const std::string& a, const Group& group,
                        db::Params& params) {
    // An empty group matches every row, or none when negated.
    if (group.items.empty()) return group.negated ? "1 = 0" : "1 = 1";
    std::string sql;
    for (const auto& condition : group.items) {
      std::string part;
      if (auto* filter = std::get_if<Filter>(&condition.node)) part = filter_sql(resource, a, *filter, params);
      else part = group_sql(resource, a, std::get<Group>(condition.node), params);
      sql += (sql.empty() ? "" : (group.is_or ? " OR " : " AND ")) + part;
    }
    sql = "(" + sql + ")";
    return group.negated ? "NOT " + sql : sql;
  }

  // Root-level filters only; filters on embeds are applied inside the embeds.
  Group root_filters(const Group& where) {
    // Nested groups are kept whole; a dotted filter inside one reaches filter_sql and is refused
    // there with 400.
    Group root = where;
    root.items.clear();
    for (const auto& condition : where.items) {
      if (auto* filter = std::get_if<Filter>(&condition.node); filter && filter->column.find('.') != std::string::npos)
        continue;
      root.items.push_back(condition);
    }
    return root;
  }

  std::string root_where(const Resource& resource, const std::string& a, const Query& query,
                         db::Params& params) {
    // The read policy comes first and is always present, so the WHERE clause is never empty.
    std::string where = read_predicate_sql(context, resource, a, params);
    Group root = root_filters(query.where);
    if (!root.items.empty()) where += " AND " + group_sql(resource, a, root, params);
    return where;
  }
};

// Embeds marked !inner keep only root rows that have a matching embedded row.
std::string inner_conditions(Builder& builder, const Resource& resource, const std::string& a,
                             const Query& query, db::Params& params) {
  // Only top-level embeds are checked; each gets a fresh alias apart from the one its select
  // subquery uses, and the same join, policy and embed filters as embed_where.
  std::string sql;
  for (const auto& item : builder.expand(resource, query.select)) {
    if (!item.is_embed || !item.inner) continue;
    Relation relation = resolve_relation(builder.context.policies, builder.context.catalog, resource, item.name, item.hint,
                                         builder.context.caller);
    std::string e = builder.alias();
    std::string key = item.alias.empty() ? item.name : item.alias;
    sql += " AND EXISTS (SELECT 1 FROM " + quote_identifier(relation.target.table->name) + " AS " + e +
           " WHERE " + builder.embed_where(relation, e, a, key, query, params) + ")";
  }
  return sql;
}

}  // namespace

db::Value request_value(const RequestSlot& slot, const std::string& text) {
  switch (slot.kind) {
    // Filter values are typed by their column; like patterns stay text and array operands become
    // JSON array text.
    case RequestSlot::Kind::column: return schema::value_from_text(*slot.column, text);
    case RequestSlot::Kind::text: return text;
    case RequestSlot::Kind::array: return array_json(text);
  }
  return text;
}

// Double quotes inside the name are doubled: my"col becomes "my""col".
std::string quote_identifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string read_column_sql(const BuildContext& context, const Resource& resource, const std::string& alias,
                            const std::string& column, db::Params& params) {
  return api::read_column(*resource.policy, context.caller, alias, column, params);
}

std::string read_predicate_sql(const BuildContext& context, const Resource& resource, const std::string& alias,
                               db::Params& params) {
  return api::read_rows(*resource.policy, context.caller, alias, params);
}

SelectPlan build_select(const BuildContext& context, const Resource& resource, const Query& query,
                        const SelectOptions& options) {
  SelectPlan plan;
  Builder builder{context, &plan.slots};
  std::string a = builder.alias();
  std::string columns;
  for (const auto& item : builder.expand(resource, query.select)) {
    std::string key = item.alias.empty() ? item.name : item.alias;
    std::string expr;
    // Each output records its key and type so that RowsJson can write the row's cells as JSON.
    Output output{key};
    if (item.is_embed) {
      expr = builder.embed_sql(resource, a, item, "", query, plan.params);
      // In PostgreSQL the embed's JSON is read back as text, which RowsJson copies into the answer
      // as it is.
      if (context.dialect == db::Dialect::postgres) expr += "::text";
      output.is_json_text = true;
    } else {
      const schema::Column& column = require_column(resource, item.name);
      builder.count_column();
      expr = builder.column_expr(resource, a, column.name, plan.params);
      output.type = column.type;
      if (item.cast == "text") {
        expr = "CAST(" + expr + " AS TEXT)";
        output.type = schema::Type::text;
      }
    }
    columns += (columns.empty() ? "" : ", ") + expr;
    plan.outputs.push_back(output);
  }
  // With no output columns the statement still needs something to select.
  if (columns.empty()) columns = "1";
  std::string where = builder.root_where(resource, a, query, plan.params);
  where += inner_conditions(builder, resource, a, query, plan.params);
  // extra_where is written with {t} for the root table, replaced here by its alias; its values
  // follow the filters', as its text does.
  if (!options.extra_where.empty()) {
    std::string extra = options.extra_where;
    for (std::size_t at = extra.find("{t}"); at != std::string::npos; at = extra.find("{t}"))
      extra.replace(at, 3, a);
    where += " AND " + extra;
    plan.params.insert(plan.params.end(), options.extra_params.begin(), options.extra_params.end());
  }
  plan.sql = "SELECT " + columns + " FROM " + quote_identifier(resource.table->name) + " AS " + a +
             " WHERE " + where;
  // Rows come back in the order of the ids array: given ["7","3"], row 7 comes before row 3.
  // Ordering uses the first primary-key column only.
  if (!options.order_by_ids.empty()) {
    std::string id = a + "." + quote_identifier(resource.table->primary_key.front());
    plan.sql += context.dialect == db::Dialect::postgres
                    ? " ORDER BY array_position(ARRAY(SELECT jsonb_array_elements_text(?::jsonb)), " + id + "::text)"
                    : " ORDER BY (SELECT w.key FROM json_each(?) AS w WHERE w.value = " + id + ")";
    plan.params.push_back(options.order_by_ids);
  } else {
    plan.sql += builder.order_sql(resource, a, query.order, plan.params);
  }
  if (options.with_limit) {
    // Negative limits and offsets are clamped to 0.
    if (query.limit) plan.sql += " LIMIT " + std::to_string(std::max(0LL, *query.limit));
    else if (query.offset && context.dialect == db::Dialect::sqlite) plan.sql += " LIMIT -1";
    if (query.offset) plan.sql += " OFFSET " + std::to_string(std::max(0LL, *query.offset));
  }
  // Last, because it shifts every recorded slot and prefixes every value.
  with_caller(context, plan);
  // Counts the caller's values too.
  check_bound_values(plan.params);
  return plan;
}

// The same WHERE as build_select, without a select list, order or paging, so counts match the rows
// a page is taken from.
SelectPlan build_count(const BuildContext& context, const Resource& resource, const Query& query) {
  SelectPlan plan;
  Builder builder{context, &plan.slots};
  std::string a = builder.alias();
  std::string where = builder.root_where(resource, a, query, plan.params);
  where += inner_conditions(builder, resource, a, query, plan.params);
  plan.sql = "SELECT COUNT(*) FROM " + quote_identifier(resource.table->name) + " AS " + a + " WHERE " + where;
  with_caller(context, plan);
  check_bound_values(plan.params);
  return plan;
}

std::string build_filter_sql(const BuildContext& context, const Resource& resource,
                             const std::string& alias, const Group& where, db::Params& params) {
  // No slots are recorded for these filters.
  Builder builder{context};
  Group root = builder.root_filters(where);
  // Any dotted filter at the top level makes the two sizes differ and refuses the request.
  if (root.items.size() != where.items.size())
    api::fail(400, "PGRST100", "filters on embedded resources are not allowed here");
  std::string sql = builder.group_sql(resource, alias, root, params);
  check_bound_values(params);
  return sql;
}

RowsJson::RowsJson(const SelectPlan& plan, std::string& out, std::size_t expected_rows)
    : plan_(plan), out_(out), expected_rows_(expected_rows) {
  // Keys are encoded once as JSON strings with their colon, to be copied into every row.
  keys_.reserve(plan.outputs.size());
  for (const auto& output : plan.outputs) {
    std::string key;
    schema::append_json_string(key, output.key);
    keys_.push_back(key + ":");
  }
  out_ += '[';
}

void RowsJson::operator()(const db::RowView& row) {
  // A comma precedes every row but the first.
  if (count_++) out_ += ',';
  out_ += '{';
  // Columns stop at the shorter of the plan's outputs and the row.
  for (std::size_t c = 0; c < plan_.outputs.size() && c < row.size(); ++c) {
    if (c) out_ += ',';
    out_ += keys_[c];
    db::Cell cell = row.cell(c);
    if (plan_.outputs[c].is_json_text) {
      // Embeds arrive as JSON text and are copied unquoted; any other cell, such as null, writes
      // null.
      if (cell.kind == db::Cell::Kind::text) out_ += cell.text;
      else out_ += "null";
    } else {
      schema::append_json(out_, plan_.outputs[c].type, cell);
    }
  }
  out_ += '}';
  // Growing a large page step by step would copy it over and over.
  if (count_ == 1 && expected_rows_ > 1) out_.reserve(out_.size() * (expected_rows_ + 1));
}

// Closes the array; it must be called once, after the last row, and returns the number of rows
// written.
std::size_t RowsJson::finish() {
  out_ += ']';
  return count_;
}

std::size_t write_rows_json(db::Session& session, const SelectPlan& plan, std::string& out,
                            std::size_t expected_rows) {
  RowsJson rows(plan, out, expected_rows);
  // The statement's rows are passed to RowsJson one by one as the session reads them.
  session.stream(plan.sql, plan.params, std::ref(rows));
  return rows.finish();
}

}  // namespace brixel::rest
