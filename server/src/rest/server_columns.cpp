/*
 * Takes the columns a policy reserves for the server out of a client's row and writes the server's
 * own values into them, for inserts and updates alike. Both insert_values and update_values start
 * from client_columns, then replace clock-stamped times with the request's instant, then set the
 * server columns that follow nothing, and last the ones that follow another column, so followers
 * see the row's final values. ServerValues carries what they all read: the caller's id, one
 * timestamp and the caller used to decide exemptions.
 */
#include "rest/server_columns.hpp"

namespace brixel::rest {

namespace {

using Object = boost::json::object;
using Columns = std::vector<api::ServerColumn>;

// True only when the column is present and not JSON null.
bool names_value(const Object& row, std::string_view column) {
  const auto* value = row.if_contains(column);
  return value && !value->is_null();
}

// A column applies unless it has an exempt rule, a caller is known, and the rule spares that
// caller.
bool applies(const api::ServerColumn& column, const ServerValues& server) {
  return !column.exempt || !server.caller || !column.exempt(*server.caller);
}

boost::json::value server_value(const api::ServerColumn& column, const ServerValues& server) {
  using Source = api::ServerColumn::Source;
  // fixed columns take their configured value or null; caller columns take the user id and the
  // rest the request's time, with an empty text stored as null.
  if (column.source == Source::fixed) return column.value ? boost::json::value(*column.value) : nullptr;
  const std::string& text = column.source == Source::caller ? server.user_id : server.now;
  return text.empty() ? boost::json::value(nullptr) : boost::json::value(text);
}

// The value of a column that follows another one in `row` (the row as it will be written).
boost::json::value following_value(const api::ServerColumn& column, const ServerValues& server, const Object& row) {
  // Example: following "status" with values {"done"}, the column gets the server value when status
  // is "done" and null when it is "open", absent or null; with no values listed any non-null
  // status counts.
  const auto* followed = row.if_contains(column.follows);
  bool counts = followed && !followed->is_null() &&
                (column.follows_values.empty() ||
                 (followed->is_string() && column.follows_values.contains(std::string(followed->as_string()))));
  return counts ? server_value(column, server) : nullptr;
}

bool is_server_column(const api::Policy& policy, const ServerValues& server, std::string_view name) {
  // Derived columns are always the server's; insert and update columns only when they apply, so an
  // exempt caller may send them.
  if (policy.server_columns.derived.contains(std::string(name))) return true;
  for (const auto* list : {&policy.server_columns.insert, &policy.server_columns.update})
    for (const auto& column : *list)
      if (column.column == name && applies(column, server)) return true;
  return false;
}

// A clock-stamped column the write sets to a time gets the server's time instead.
void stamp_clock(const api::Policy& policy, const ServerValues& server, Object& row) {
  // Only columns the row sets to a non-null value are replaced; a null or absent one stays as
  // sent.
  if (server.now.empty()) return;
  for (const auto& column : policy.server_columns.clock_stamped)
    if (names_value(row, column)) row[column] = server.now;
}

}  // namespace

// Keeps every key of the row except the server's, in the row's order.
Object client_columns(const api::Policy& policy, const ServerValues& server, const Object& row) {
  Object out;
  for (const auto& [key, value] : row)
    if (!is_server_column(policy, server, key)) out.emplace(key, value);
  return out;
}

std::vector<std::string> insert_server_columns(const api::Policy& policy, const ServerValues& server) {
  std::vector<std::string> names;
  for (const auto& column : policy.server_columns.insert)
    if (applies(column, server)) names.push_back(column.column);
  return names;
}

Object insert_values(const api::Policy& policy, const ServerValues& server, const Object& row) {
  Object out = client_columns(policy, server, row);
  stamp_clock(policy, server, out);
  const Columns& columns = policy.server_columns.insert;
  for (const auto& column : columns)
    if (applies(column, server) && column.follows.empty())
      out[column.column] = !column.when_sent || names_value(row, column.column) ? server_value(column, server) : nullptr;
  // Followers last: they see the row's final values.
  for (const auto& column : columns)
    if (applies(column, server) && !column.follows.empty()) out[column.column] = following_value(column, server, out);
  return out;
}

Object update_values(const api::Policy& policy, const ServerValues& server, const Object& values) {
  Object out = client_columns(policy, server, values);
  // An update with no client columns returns empty, so server stamps alone never make a write.
  if (out.empty()) return out;
  stamp_clock(policy, server, out);
  const Columns& columns = policy.server_columns.update;
  Object stamps;
  // A column is stamped when the update touches any column outside its quiet set: with quiet
  // {"views"}, changing only views stamps nothing, while views plus title stamps it.
  for (const auto& column : columns) {
    if (!applies(column, server) || !column.follows.empty()) continue;
    for (const auto& [key, value] : out)
      if (!column.quiet.contains(key)) {
        stamps[column.column] = server_value(column, server);
        break;
      }
  }
  // Stamps are gathered apart and merged here, so out is not changed while it is being iterated.
  for (auto& [key, value] : stamps) out[key] = value;
  // Followers are only rewritten when the update itself sets the followed column.
  for (const auto& column : columns)
    if (applies(column, server) && !column.follows.empty() && out.contains(column.follows))
      out[column.column] = following_value(column, server, out);
  return out;
}

}  // namespace brixel::rest
