#pragma once
#include <boost/json.hpp>
#include <chrono>
#include <string>
#include <string_view>

#include "db/database.hpp"
#include "schema/schema.hpp"

// Conversions between the API's JSON and text values and the engines' stored values.
// Bad input throws ApiException with PostgreSQL's code and wording.
namespace brixel::schema {

db::Value value_from_text(const schema::Column& column, std::string_view text);
db::Value value_from_json(const schema::Column& column, const boost::json::value& value);
// Appends the stored value as JSON.
void append_json(std::string& out, schema::Type type, const db::Value& value);
void append_json(std::string& out, schema::Type type, const db::Cell& cell);
void append_json_string(std::string& out, std::string_view text);

// Canonical stored forms, exposed for tests.
bool normalize_uuid(std::string_view text, std::string& out);
bool normalize_timestamp(std::string_view text, std::string& out);
bool valid_date(std::string_view text);
std::string format_timestamp(long long year, unsigned month, unsigned day, long long second_of_day,
                             long micros);
// The current time, or a given one, as a stored timestamp.
std::string now_timestamp();
std::string timestamp_at(std::chrono::system_clock::time_point at);

}  // namespace brixel::schema
