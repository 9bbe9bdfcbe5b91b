#pragma once
#include <string>
#include <vector>

#include "api/caller.hpp"
#include "db/database.hpp"
#include "rest/query.hpp"
#include "rest/resource.hpp"

// Turns a parsed query into SQL for one engine. Names come only from the
// schema; every value is a bound parameter.
namespace brixel::rest {

struct BuildContext {
  const schema::Catalog& catalog;
  const api::PolicySet& policies;
  const api::Caller& caller;
  db::Dialect dialect;
};

struct Output {
  std::string key;
  schema::Type type = schema::Type::text;
  bool is_json_text = false;  // an embed, already JSON
};

// A bound value taken from the request's filters: which parameter, from which filter value
// and how it is converted, so a plan of the same shape can bind another request's values.
struct RequestSlot {
  enum class Kind { column, text, array };
  std::size_t param = 0;
  std::size_t filter = 0;  // Filter::position
  std::size_t value = 0;   // index into Filter::values
  Kind kind = Kind::column;
  const schema::Column* column = nullptr;
};

struct SelectPlan {
  std::string sql;
  db::Params params;
  std::vector<Output> outputs;
  std::vector<RequestSlot> slots;
};

struct SelectOptions {
  bool with_limit = true;
  // Extra condition on the root rows (already bound into params by the caller).
  std::string extra_where;
  db::Params extra_params;
  // Keep the order of these ids (JSON array text) instead of the query's order.
  std::string order_by_ids;
};

SelectPlan build_select(const BuildContext& context, const Resource& resource, const Query& query,
                        const SelectOptions& options = {});
// COUNT(*) over the same rows the select would see, without limit.
SelectPlan build_count(const BuildContext& context, const Resource& resource, const Query& query);

// The WHERE condition of the root rows for filters without embeds (for update and delete).
std::string build_filter_sql(const BuildContext& context, const Resource& resource,
                             const std::string& alias, const Group& where, db::Params& params);

// Appends a select's rows, handed over one by one, to `out` as a JSON array. With the number of
// rows to expect (a page's limit), room for them is made after the first row.
class RowsJson {
 public:
  RowsJson(const SelectPlan& plan, std::string& out, std::size_t expected_rows = 0);
  void operator()(const db::RowView& row);
  // Closes the array; returns the row count.
  std::size_t finish();

 private:
  const SelectPlan& plan_;
  std::string& out_;
  std::vector<std::string> keys_;  // quoted, with the colon
  std::size_t expected_rows_;
  std::size_t count_ = 0;
};

// Runs the select and appends its rows to `out` as a JSON array; returns the row count.
std::size_t write_rows_json(db::Session& session, const SelectPlan& plan, std::string& out,
                            std::size_t expected_rows = 0);

std::string quote_identifier(std::string_view name);

// The bound value of `slot` for a filter value of this request; rejects bad input as the
// builder does.
db::Value request_value(const RequestSlot& slot, const std::string& text);

// A column as this caller reads it: the policy's mask, or the plain column.
std::string read_column_sql(const BuildContext& context, const Resource& resource, const std::string& alias,
                            const std::string& column, db::Params& params);
// The caller's read predicate on `alias`; false for a resource without one.
std::string read_predicate_sql(const BuildContext& context, const Resource& resource, const std::string& alias,
                               db::Params& params);

}  // namespace brixel::rest
