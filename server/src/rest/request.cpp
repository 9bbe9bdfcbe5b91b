#include "rest/request.hpp"

#include <charconv>

#include "api/error.hpp"

namespace brixel::rest {

Preferences read_preferences(const http::Request& request) {
  Preferences preferences;
  auto [first, last] = request.equal_range("Prefer");
  for (auto field = first; field != last; ++field) {
    std::string_view value = field->value();
    std::size_t start = 0;
    while (start <= value.size()) {
      auto comma = value.find(',', start);
      std::string_view item = value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
      while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
      if (item == "return=representation") preferences.returning = Preferences::Return::representation;
      else if (item == "return=headers-only") preferences.returning = Preferences::Return::headers_only;
      else if (item == "count=exact" || item == "count=planned" || item == "count=estimated") preferences.count_exact = true;
      else if (item == "resolution=merge-duplicates") preferences.merge_duplicates = true;
      else if (item == "resolution=ignore-duplicates") preferences.ignore_duplicates = true;
      else if (item == "missing=default") preferences.missing_default = true;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  auto accept = request.find(http::beast_http::field::accept);
  preferences.single_object =
      accept != request.end() && accept->value().find("application/vnd.pgrst.object+json") != std::string_view::npos;
  return preferences;
}

void apply_range_header(const http::Request& request, Query& query) {
  auto range = request.find(http::beast_http::field::range);
  if (range == request.end() || query.limit || query.offset) return;
  std::string_view value = range->value();
  if (value.starts_with("items=")) value.remove_prefix(6);
  auto dash = value.find('-');
  if (dash == std::string_view::npos) api::fail(416, "PGRST103", "Requested range not satisfiable");
  long long from = 0, to = -1;
  auto [p1, e1] = std::from_chars(value.data(), value.data() + dash, from);
  if (e1 != std::errc() || p1 != value.data() + dash || from < 0)
    api::fail(416, "PGRST103", "Requested range not satisfiable");
  query.offset = from;
  if (dash + 1 < value.size()) {
    auto [p2, e2] = std::from_chars(value.data() + dash + 1, value.data() + value.size(), to);
    if (e2 != std::errc() || p2 != value.data() + value.size() || to < from)
      api::fail(416, "PGRST103", "Requested range not satisfiable");
    query.limit = to - from + 1;
  }
}

Query parse_or_fail(std::string_view query_string) {
  auto parsed = parse_query(query_string);
  if (auto* error = std::get_if<ParseError>(&parsed)) api::fail(400, "PGRST100", error->message, error->details);
  return std::get<Query>(std::move(parsed));
}

}  // namespace brixel::rest
