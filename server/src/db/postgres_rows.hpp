#pragma once
#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

#include "db/database.hpp"

// What the blocking pool and the pipelined reads of PostgreSQL share.
namespace brixel::db::pg {

// Session settings every connection starts with.
inline constexpr const char* session_settings =
    "SET TIME ZONE 'UTC'; SET datestyle = ISO; SET client_min_messages = warning;";

// The failure a result (or, without one, the connection) reports.
DbError error_from(PGresult* result, PGconn* connection);

// Parameters as libpq's text values; null stays a null pointer.
class TextParams {
 public:
  explicit TextParams(const Params& params);
  int size() const { return static_cast<int>(values_.size()); }
  const char* const* values() const { return values_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<const char*> values_;
};

// Hands every row of a successful result to `handle`, cells in the form both engines share.
void each_row(PGresult* result, const std::function<void(const RowView&)>& handle);

// The affected-row count of a successful result.
std::int64_t affected_rows(PGresult* result);

}  // namespace brixel::db::pg
