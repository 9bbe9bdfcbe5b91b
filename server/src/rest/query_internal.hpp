#pragma once
// Shared scanning helpers of the query-string parser; not part of the public interface.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <exception>
#include <utility>
#include <variant>

#include "rest/query.hpp"

namespace brixel::rest::detail {

// Parentheses nest at most this deep in select, or=(…) and and=(…).
inline constexpr int kMaxDepth = 10;
// At most this many filters in a query, logic trees included.
inline constexpr std::size_t kMaxFilters = 200;
// Longer query strings are refused before parsing.
inline constexpr std::size_t kMaxQueryLength = 1 << 20;

// Thrown inside the parser, turned into a ParseError at the public functions.
struct Failure {
  ParseError error;
};

[[noreturn]] void fail(std::string message, std::string details);

struct Cursor {
  std::string_view text;
  std::size_t pos = 0;

  bool at_end() const { return pos >= text.size(); }
  char peek() const { return at_end() ? '\0' : text[pos]; }
  bool eat(char c) {
    if (at_end() || text[pos] != c) return false;
    ++pos;
    return true;
  }
  bool starts_with(std::string_view s) const { return text.substr(pos).starts_with(s); }
  void skip_spaces();
};

bool is_control(char c);

// `unexpected "x"` or `unexpected end of input`, for the details of an error.
std::string unexpected(const Cursor& c);

// Reads a double-quoted text at the cursor (which must be on the opening quote);
// a backslash takes the next character literally. `message` names the failing parameter.
std::string read_quoted(Cursor& c, const std::string& message);

// Reads a quoted name or an unquoted run of characters not in `stops`.
// Empty names and control characters are refused.
std::string read_name(Cursor& c, std::string_view stops, const std::string& message);

// Checks a name given outside the grammar (a query-string key).
void check_name(std::string_view name, const std::string& message);

// The operator spelled at the cursor when it is directly followed by '.', without consuming.
std::optional<FilterOp> peek_operator(const Cursor& c, std::size_t* length);

std::string_view operator_list();

// parse_logic with `prefix` ("embed.") put before every filter column; throws Failure.
Group parse_logic_prefixed(std::string_view text, bool is_or, bool negated, const std::string& prefix);

// Runs a parser body, turning a Failure (or running out of memory) into a ParseError.
template <class F>
auto guarded(F&& f) -> std::variant<decltype(f()), ParseError> {
  try {
    return f();
  } catch (Failure& e) {
    return std::move(e.error);
  } catch (const std::exception&) {
    return ParseError{"failed to parse query string", "input too large"};
  }
}

}  // namespace brixel::rest::detail
