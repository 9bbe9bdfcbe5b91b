#include "schema/values.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "api/error.hpp"

namespace brixel::schema {

namespace {

using Type = schema::Type;

std::string type_name(Type type) {
  switch (type) {
    case Type::uuid: return "uuid";
    case Type::integer: return "integer";
    case Type::number: return "double precision";
    case Type::boolean: return "boolean";
    case Type::date: return "date";
    case Type::timestamptz: return "timestamp with time zone";
    case Type::json: return "json";
    case Type::text_array: return "text[]";
    case Type::text: return "text";
  }
  return "text";
}

[[noreturn]] void invalid(Type type, std::string_view text) {
  std::string code = (type == Type::date || type == Type::timestamptz) ? "22007" : "22P02";
  if (type == Type::json) code = "22P02";
  api::fail(400, code,
            "invalid input syntax for type " + type_name(type) + ": \"" + std::string(text) + "\"");
}

long long days_from_civil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool read_digits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  out = value;
  return true;
}

unsigned days_in_month(long long year, unsigned month) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

bool read_date(std::string_view text, std::size_t& pos, int& y, int& m, int& d) {
  if (!read_digits(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-' ||
      !read_digits(text, pos, 2, m) || pos >= text.size() || text[pos++] != '-' ||
      !read_digits(text, pos, 2, d))
    return false;
  return m >= 1 && m <= 12 && d >= 1 && d <= static_cast<int>(days_in_month(y, m));
}

void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) {
    out += "null";
    return;
  }
  out.append(buffer, end);
}

std::string json_scalar_text(const boost::json::value& value) {
  if (value.is_string()) return std::string(value.as_string());
  return boost::json::serialize(value);
}

}  // namespace

// UTC text as PostgreSQL prints a timestamptz: microseconds without trailing zeros.
// Fixed-width fields keep text order equal to time order.
std::string format_timestamp(long long year, unsigned month, unsigned day, long long second_of_day,
                             long micros) {
  char buffer[64];
  int length = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", year,
                             month, day, second_of_day / 3600, second_of_day / 60 % 60,
                             second_of_day % 60);
  std::string out(buffer, static_cast<std::size_t>(length));
  if (micros > 0) {
    std::snprintf(buffer, sizeof buffer, ".%06ld", micros);
    std::string fraction = buffer;
    while (fraction.back() == '0') fraction.pop_back();
    out += fraction;
  }
  return out + "+00:00";
}

std::string now_timestamp() { return timestamp_at(std::chrono::system_clock::now()); }

std::string timestamp_at(std::chrono::system_clock::time_point at) {
  auto since_epoch = at.time_since_epoch();
  long long micros_total = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
  long long seconds = micros_total / 1000000;
  long long days = seconds / 86400;
  long long year;
  unsigned month, day;
  civil_from_days(days, year, month, day);
  return format_timestamp(year, month, day, seconds - days * 86400, static_cast<long>(micros_total % 1000000));
}

bool valid_date(std::string_view text) {
  std::size_t pos = 0;
  int y, m, d;
  return read_date(text, pos, y, m, d) && pos == text.size();
}

bool normalize_uuid(std::string_view text, std::string& out) {
  std::string hex;
  std::string_view body = text;
  if (body.size() >= 2 && body.front() == '{' && body.back() == '}') body = body.substr(1, body.size() - 2);
  for (char c : body) {
    if (c == '-') continue;
    if (std::isxdigit(static_cast<unsigned char>(c))) hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else return false;
  }
  if (hex.size() != 32) return false;
  if (body.size() == 36 && (body[8] != '-' || body[13] != '-' || body[18] != '-' || body[23] != '-')) return false;
  if (body.size() != 32 && body.size() != 36) return false;
  out = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" + hex.substr(20);
  return true;
}

// ISO 8601 date or date-time with an optional offset (none means UTC) → UTC with microseconds.
bool normalize_timestamp(std::string_view text, std::string& out) {
  std::size_t pos = 0;
  int y, mo, d, h = 0, mi = 0, s = 0;
  long micros = 0;
  if (!read_date(text, pos, y, mo, d)) return false;
  int offset_minutes = 0;
  if (pos < text.size()) {
    if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ') return false;
    ++pos;
    if (!read_digits(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' ||
        !read_digits(text, pos, 2, mi))
      return false;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!read_digits(text, pos, 2, s)) return false;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
          if (digits < 6) micros = micros * 10 + (text[pos] - '0');
          ++digits;
          ++pos;
        }
        if (digits == 0) return false;
        for (int i = digits; i < 6; ++i) micros *= 10;
      }
    }
    if (h > 24 || mi > 59 || s > 60 || (h == 24 && (mi || s || micros))) return false;
    if (pos < text.size()) {
      char sign = text[pos];
      if (sign == 'Z' || sign == 'z') {
        ++pos;
      } else if (sign == '+' || sign == '-') {
        ++pos;
        int oh = 0, om = 0;
        if (!read_digits(text, pos, 2, oh)) return false;
        if (pos < text.size() && text[pos] == ':') ++pos;
        if (pos < text.size() && !read_digits(text, pos, 2, om)) return false;
        offset_minutes = (sign == '+' ? 1 : -1) * (oh * 60 + om);
      } else {
        return false;
      }
    }
    if (pos != text.size()) return false;
  }
  long long seconds = days_from_civil(y, mo, d) * 86400LL + h * 3600LL + mi * 60LL + s - offset_minutes * 60LL;
  long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  long long rest = seconds - days * 86400;
  long long year;
  unsigned month, day;
  civil_from_days(days, year, month, day);
  out = format_timestamp(year, month, day, rest, micros);
  return true;
}

db::Value value_from_text(const schema::Column& column, std::string_view text) {
  switch (column.type) {
    case Type::uuid: {
      std::string out;
      if (!normalize_uuid(text, out)) invalid(column.type, text);
      return out;
    }
    case Type::integer: {
      std::int64_t value = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error == std::errc::result_out_of_range ||
          (error == std::errc() && (value > 2147483647LL || value < -2147483648LL)))
        api::fail(400, "22003", "value \"" + std::string(text) + "\" is out of range for type integer");
      if (error != std::errc() || end != text.data() + text.size()) invalid(column.type, text);
      return value;
    }
    case Type::number: {
      double value = 0;
      std::string trimmed(text);
      auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
      // NaN and infinities are no amounts: never stored.
      if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value))
        invalid(column.type, text);
      return value;
    }
    case Type::boolean: {
      std::string lower;
      for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on" || lower == "1") return true;
      if (lower == "false" || lower == "f" || lower == "no" || lower == "n" || lower == "off" || lower == "0") return false;
      invalid(column.type, text);
    }
    case Type::date:
      if (!valid_date(text)) invalid(column.type, text);
      return std::string(text);
    case Type::timestamptz: {
      std::string out;
      if (!normalize_timestamp(text, out)) invalid(column.type, text);
      return out;
    }
    case Type::json:
    case Type::text_array: {
      boost::system::error_code error;
      auto parsed = boost::json::parse(text, error);
      if (error) invalid(Type::json, text);
      return boost::json::serialize(parsed);
    }
    case Type::text: return std::string(text);
  }
  return std::string(text);
}

db::Value value_from_json(const schema::Column& column, const boost::json::value& value) {
  if (value.is_null()) return db::Null{};
  switch (column.type) {
    case Type::json: return boost::json::serialize(value);
    case Type::text_array:
      if (!value.is_array()) api::fail(400, "22P02", "malformed array literal: \"" + json_scalar_text(value) + "\"");
      return boost::json::serialize(value);
    case Type::boolean:
      if (value.is_bool()) return value.as_bool();
      return value_from_text(column, json_scalar_text(value));
    case Type::integer:
      if (value.is_int64()) return value_from_text(column, std::to_string(value.as_int64()));
      if (value.is_uint64()) return value_from_text(column, std::to_string(value.as_uint64()));
      if (value.is_double()) {
        double d = value.as_double();
        if (d == std::floor(d) && std::fabs(d) < 2147483648.0) return static_cast<std::int64_t>(d);
      }
      return value_from_text(column, json_scalar_text(value));
    case Type::number:
      if (value.is_number() && std::isfinite(value.to_number<double>())) return value.to_number<double>();
      return value_from_text(column, json_scalar_text(value));
    default:
      if (value.is_object() || value.is_array()) invalid(column.type, boost::json::serialize(value));
      return value_from_text(column, json_scalar_text(value));
  }
}

namespace {

// Whether one of the eight bytes at `at` is a control character, a quote or a backslash.
bool escape_in_word(const char* at) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  auto has_zero = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
  std::uint64_t below_space = (word - ones * 0x20) & ~word & highs;
  return (below_space | has_zero(word ^ (ones * '"')) | has_zero(word ^ (ones * '\\'))) != 0;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the pending run of characters that need no escape
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs without anything to escape are passed over a word at a time.
    if (i + 8 <= text.size() && !escape_in_word(text.data() + i)) {
      i += 8;
      continue;
    }
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out.append(text.data() + run, i - run);
    run = ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

void append_json(std::string& out, Type type, const db::Cell& cell) {
  using Kind = db::Cell::Kind;
  auto append_integer = [&] {
    if (!cell.text.empty()) {
      out += cell.text;
      return;
    }
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, cell.integer).ptr);
  };
  switch (cell.kind) {
    case Kind::null: out += "null"; return;
    case Kind::boolean: out += cell.integer ? "true" : "false"; return;
    case Kind::integer:
      if (type == Type::boolean) out += cell.integer ? "true" : "false";
      else if (type == Type::text || type == Type::uuid || type == Type::date || type == Type::timestamptz) {
        out += '"';
        append_integer();
        out += '"';
      } else append_integer();
      return;
    case Kind::real: append_number(out, cell.real); return;
    case Kind::text:
      if (type == Type::json || type == Type::text_array || type == Type::integer || type == Type::number)
        out += cell.text;
      else append_json_string(out, cell.text);
      return;
  }
}

void append_json(std::string& out, Type type, const db::Value& value) { append_json(out, type, db::cell_of(value)); }

}  // namespace brixel::schema
