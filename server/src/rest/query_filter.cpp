// Filters (col=[not.]op.value) and logic trees (or=(…), and=(…)).
#include <algorithm>
#include <cctype>
#include <string>

#include "rest/query.hpp"
#include "rest/query_internal.hpp"

namespace brixel::rest {
namespace {
using detail::Cursor;
using detail::fail;

std::string unexpected_word(const Cursor& c) {
  if (c.at_end()) return "unexpected end of input";
  std::size_t end = c.pos;
  while (end < c.text.size() && end - c.pos < 40 && c.text[end] != '.' && c.text[end] != ',' &&
         c.text[end] != '(' && c.text[end] != ')' && !detail::is_control(c.text[end]))
    ++end;
  if (end == c.pos) return detail::unexpected(c);
  return "unexpected \"" + std::string(c.text.substr(c.pos, end - c.pos)) + "\"";
}

// (a,b,"c,d") — elements quoted or up to the next ',' or ')'.
std::vector<std::string> read_list(Cursor& c, const std::string& message) {
  if (!c.eat('(')) fail(message, detail::unexpected(c) + " expecting \"(\"");
  std::vector<std::string> out;
  if (c.eat(')')) return out;
  do {
    if (c.peek() == '"') {
      out.push_back(detail::read_quoted(c, message));
      if (c.peek() != ',' && c.peek() != ')') fail(message, detail::unexpected(c) + " expecting \",\" or \")\"");
    } else {
      std::size_t start = c.pos;
      while (!c.at_end() && c.peek() != ',' && c.peek() != ')') ++c.pos;
      out.emplace_back(c.text.substr(start, c.pos - start));
    }
  } while (c.eat(','));
  if (!c.eat(')')) fail(message, detail::unexpected(c) + " expecting \",\" or \")\"");
  return out;
}

// A value inside a logic tree: quoted, a {…} array literal, or up to the next ',' or ')'.
std::string read_logic_value(Cursor& c, const std::string& message) {
  if (c.peek() == '"') {
    std::string v = detail::read_quoted(c, message);
    if (!c.at_end() && c.peek() != ',' && c.peek() != ')')
      fail(message, detail::unexpected(c) + " expecting \",\" or \")\"");
    return v;
  }
  if (c.peek() == '{') {
    auto close = c.text.find_first_of("{}", c.pos + 1);
    if (close != std::string_view::npos && c.text[close] == '}') {
      std::string v(c.text.substr(c.pos, close + 1 - c.pos));
      c.pos = close + 1;
      return v;
    }
  }
  std::size_t start = c.pos;
  while (!c.at_end() && c.peek() != ',' && c.peek() != ')') ++c.pos;
  return std::string(c.text.substr(start, c.pos - start));
}

void finish_value(Filter& f, std::string value, const std::string& message) {
  switch (f.op) {
    case FilterOp::is: {
      std::string lower = value;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      if (lower != "null" && lower != "not_null" && lower != "true" && lower != "false" && lower != "unknown")
        fail(message, "unexpected \"" + value + "\" expecting null, not_null, true, false or unknown");
      f.values.push_back(std::move(lower));
      break;
    }
    case FilterOp::like:
    case FilterOp::ilike:
      std::replace(value.begin(), value.end(), '*', '%');
      f.values.push_back(std::move(value));
      break;
    default:
      f.values.push_back(std::move(value));
  }
}

// Consumes "op." (with an optional "not." before it) when the cursor is on one.
bool take_operator(Cursor& c, Filter& f) {
  std::size_t len = 0;
  if (c.starts_with("not.")) {
    Cursor after{c.text, c.pos + 4};
    if (auto op = detail::peek_operator(after, &len)) {
      f.negated = !f.negated;
      f.op = *op;
      c.pos = after.pos + len + 1;
      return true;
    }
  }
  if (auto op = detail::peek_operator(c, &len)) {
    f.op = *op;
    c.pos += len + 1;
    return true;
  }
  return false;
}

// "col.op.value", "col.not.op.value" or "not.col.op.value"; col may be dotted (embedded).
Filter parse_logic_filter(Cursor& c, const std::string& prefix, const std::string& message) {
  bool leading_not = c.starts_with("not.");
  std::vector<std::string> words;
  Filter f;
  auto no_operator = [&] {
    std::size_t guess = leading_not ? 2 : 1;  // the word where the operator should have been
    if (words.size() > guess)
      fail(message, "unexpected \"" + words[guess] + "\" expecting " + std::string(detail::operator_list()));
    fail(message, detail::unexpected(c) + " expecting \".\" and an operator");
  };
  while (true) {
    if (!words.empty() && (c.at_end() || c.peek() == ',' || c.peek() == ')')) no_operator();
    words.push_back(detail::read_name(c, ".,()", message));
    if (!c.eat('.')) no_operator();
    if (take_operator(c, f)) break;
  }
  std::size_t first = 0;
  if (leading_not && words.size() > 1) {
    f.negated = !f.negated;
    first = 1;
  }
  f.column = prefix;
  for (std::size_t i = first; i < words.size(); ++i) {
    if (i > first) f.column += '.';
    f.column += words[i];
  }
  if (f.op == FilterOp::in) {
    f.values = read_list(c, message);
  } else {
    finish_value(f, read_logic_value(c, message), message);
  }
  return f;
}

// "and(" / "or(" (spaces allowed before the parenthesis) at the cursor.
std::optional<bool> group_word(const Cursor& c, std::size_t* length) {
  for (auto [word, is_or] : {std::pair<std::string_view, bool>{"and", false}, {"or", true}}) {
    if (!c.starts_with(word)) continue;
    Cursor after{c.text, c.pos + word.size()};
    after.skip_spaces();
    if (after.peek() == '(') {
      *length = word.size();
      return is_or;
    }
  }
  return std::nullopt;
}

Group parse_group(Cursor& c, bool is_or, bool negated, const std::string& prefix, const std::string& message,
                  int depth) {
  if (depth > detail::kMaxDepth)
    fail(message, "nesting deeper than " + std::to_string(detail::kMaxDepth) + " levels");
  c.skip_spaces();
  if (!c.eat('(')) fail(message, detail::unexpected(c) + " expecting \"(\"");
  Group g;
  g.is_or = is_or;
  g.negated = negated;
  do {
    c.skip_spaces();
    Cursor probe = c;
    bool neg = probe.starts_with("not.");
    if (neg) probe.pos += 4;
    std::size_t len = 0;
    if (auto sub_or = group_word(probe, &len)) {
      c.pos = probe.pos + len;
      g.items.push_back(Condition{parse_group(c, *sub_or, neg, prefix, message, depth + 1)});
    } else {
      g.items.push_back(Condition{parse_logic_filter(c, prefix, message)});
    }
    c.skip_spaces();
  } while (c.eat(','));
  if (!c.eat(')')) fail(message, detail::unexpected(c) + " expecting \",\" or \")\"");
  return g;
}

}  // namespace

namespace detail {
Group parse_logic_prefixed(std::string_view text, bool is_or, bool negated, const std::string& prefix) {
  std::string message = "failed to parse logic tree (" + std::string(text) + ")";
  Cursor c{text};
  Group g = parse_group(c, is_or, negated, prefix, message, 1);
  c.skip_spaces();
  if (!c.at_end()) fail(message, detail::unexpected(c) + " expecting end of input");
  return g;
}
}  // namespace detail

std::variant<Group, ParseError> parse_logic(std::string_view text, bool is_or, bool negated) {
  return detail::guarded([&] { return detail::parse_logic_prefixed(text, is_or, negated, {}); });
}

std::variant<Filter, ParseError> parse_filter(std::string_view column, std::string_view text) {
  return detail::guarded([&] {
    std::string message = "failed to parse filter (" + std::string(text) + ")";
    Filter f;
    if (!column.empty() && column.front() == '"') {
      Cursor k{column};
      f.column = detail::read_quoted(k, message);
      if (!k.at_end()) fail(message, "unexpected text after the quoted column name");
    } else {
      f.column = std::string(column);
    }
    detail::check_name(f.column, message);
    Cursor c{text};
    if (!take_operator(c, f))
      fail(message, unexpected_word(c) + " expecting \"not\" or " + std::string(detail::operator_list()));
    if (f.op == FilterOp::in) {
      c.skip_spaces();
      f.values = read_list(c, message);
      c.skip_spaces();
      if (!c.at_end()) fail(message, detail::unexpected(c) + " expecting end of input");
    } else {
      finish_value(f, std::string(c.text.substr(c.pos)), message);
    }
    return f;
  });
}

}  // namespace brixel::rest
