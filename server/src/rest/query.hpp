#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The PostgREST-dialect query string, parsed. Parsing checks syntax only;
// names are checked against the schema when the SQL is built.
namespace brixel::rest {

enum class FilterOp { eq, neq, gt, gte, lt, lte, like, ilike, is, in, cs, cd, ov };

struct Filter {
  std::string column;  // may be "embed.column" for filters on embedded rows
  FilterOp op = FilterOp::eq;
  bool negated = false;
  // eq..ilike, cs/cd/ov: one raw text value (like/ilike already with * turned into %).
  // in: the list of raw values. is: "null", "not_null", "true", "false" or "unknown".
  std::vector<std::string> values;
  std::size_t position = 0;  // order of appearance among the query's filters (and/or trees included)
};

// or=(…) / and=(…) groups, nested.
struct Condition;
struct Group {
  bool is_or = false;
  bool negated = false;
  std::vector<Condition> items;
};
struct Condition {
  std::variant<Filter, Group> node;
};

struct SelectItem {
  std::string alias;  // empty when none
  std::string name;   // column name, "*" or the related table of an embed
  std::string cast;   // "::text" cast without the colons, empty when none
  bool is_embed = false;
  std::string hint;   // !hint (foreign key column or constraint), empty when none
  bool inner = false; // !inner
  std::vector<SelectItem> children;  // for embeds
};

struct OrderItem {
  std::string column;  // may be "embed.column" when the order targets an embedded resource
  bool descending = false;
  std::optional<bool> nulls_first;  // unset: engine default for the direction
};

struct Query {
  std::vector<SelectItem> select;  // empty: "*"
  Group where;                     // top-level filters, AND-ed; embed.or=(…) is a group whose
                                   // filter columns all carry the "embed." prefix
  std::vector<OrderItem> order;
  std::optional<long long> limit;
  std::optional<long long> offset;
  std::vector<std::string> on_conflict;  // upsert conflict columns
  std::vector<std::string> columns;      // columns= for inserts
  // Parameters targeting embedded resources: "embed.order", "embed.limit" and filters.
  struct EmbedParams {
    std::string path;  // embed alias or name, dotted for nesting
    std::vector<OrderItem> order;
    std::optional<long long> limit;
    std::optional<long long> offset;
  };
  std::vector<EmbedParams> embed_params;
};

struct ParseError {
  std::string message;  // English, as PostgREST words it ("failed to parse filter (…)")
  std::string details;
};

// Parses a full query string (without the leading '?'), percent-decoded here.
std::variant<Query, ParseError> parse_query(std::string_view query_string);

// Single pieces, exposed for tests and for the Range header.
std::variant<std::vector<SelectItem>, ParseError> parse_select(std::string_view text);
std::variant<std::vector<OrderItem>, ParseError> parse_order(std::string_view text);
std::variant<Filter, ParseError> parse_filter(std::string_view column, std::string_view text);
std::variant<Group, ParseError> parse_logic(std::string_view text, bool is_or, bool negated);

}  // namespace brixel::rest
