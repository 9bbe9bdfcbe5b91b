#include "rest/server_columns.hpp"

namespace brixel::rest {

namespace {

using Object = boost::json::object;

bool names_value(const Object& row, std::string_view column) {
  const auto* value = row.if_contains(column);
  return value && !value->is_null();
}

boost::json::value server_value(const api::ServerColumn& column, const ServerValues& server) {
  const std::string& text = column.source == api::ServerColumn::Source::caller ? server.user_id : server.now;
  return text.empty() ? boost::json::value(nullptr) : boost::json::value(text);
}

bool is_server_column(const api::Policy& policy, std::string_view name) {
  if (policy.server_columns.derived.contains(std::string(name))) return true;
  for (const auto* list : {&policy.server_columns.insert, &policy.server_columns.update})
    for (const auto& column : *list)
      if (column.column == name) return true;
  return false;
}

}  // namespace

Object client_columns(const api::Policy& policy, const Object& row) {
  Object out;
  for (const auto& [key, value] : row)
    if (!is_server_column(policy, key)) out.emplace(key, value);
  return out;
}

Object insert_values(const api::Policy& policy, const ServerValues& server, const Object& row) {
  Object out = client_columns(policy, row);
  for (const auto& column : policy.server_columns.insert) {
    bool set = column.follows.empty() ? !column.when_sent || names_value(row, column.column)
                                      : names_value(row, column.follows);
    out[column.column] = set ? server_value(column, server) : boost::json::value(nullptr);
  }
  return out;
}

Object update_values(const api::Policy& policy, const ServerValues& server, const Object& values) {
  Object out = client_columns(policy, values);
  if (out.empty()) return out;
  Object stamps;
  for (const auto& column : policy.server_columns.update) {
    if (!column.follows.empty()) {
      if (out.contains(column.follows))
        stamps[column.column] = names_value(out, column.follows) ? server_value(column, server) : nullptr;
      continue;
    }
    for (const auto& [key, value] : out)
      if (!column.quiet.contains(key)) {
        stamps[column.column] = server_value(column, server);
        break;
      }
  }
  for (auto& [key, value] : stamps) out[key] = value;
  return out;
}

}  // namespace brixel::rest
