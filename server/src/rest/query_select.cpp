// select=… and order=… parameters.
#include <cctype>
#include <string>

#include "rest/query.hpp"
#include "rest/query_internal.hpp"

namespace brixel::rest {
namespace {
using detail::Cursor;
using detail::fail;

constexpr std::string_view kSelectStops = ",():!*.";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Whitespace outside double quotes carries no meaning (the client strips it too).
std::string strip_spaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted && c == '\\' && i + 1 < text.size()) {
      out.push_back(c);
      out.push_back(text[++i]);
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted && is_space(c)) continue;
    out.push_back(c);
  }
  return out;
}

std::vector<SelectItem> parse_forest(Cursor& c, const std::string& message, int depth);

SelectItem parse_item(Cursor& c, const std::string& message, int depth) {
  SelectItem it;
  if (c.eat('*')) {
    it.name = "*";
    return it;
  }
  std::string first = detail::read_name(c, kSelectStops, message);
  if (c.peek() == ':' && !c.starts_with("::")) {
    ++c.pos;
    it.alias = std::move(first);
    it.name = detail::read_name(c, kSelectStops, message);
  } else {
    it.name = std::move(first);
  }
  if (c.peek() == '!' || c.peek() == '(') {
    it.is_embed = true;
    while (c.eat('!')) {
      std::string word = detail::read_name(c, kSelectStops, message);
      if (word == "inner") it.inner = true;
      else if (word == "left") it.inner = false;
      else if (it.hint.empty()) it.hint = std::move(word);
      else fail(message, "unexpected \"" + word + "\", \"" + it.name + "\" already has a hint");
    }
    if (!c.eat('(')) fail(message, detail::unexpected(c) + " expecting \"(\"");
    if (depth >= detail::kMaxDepth)
      fail(message, "nesting deeper than " + std::to_string(detail::kMaxDepth) + " levels");
    if (!c.eat(')')) {
      it.children = parse_forest(c, message, depth + 1);
      if (!c.eat(')')) fail(message, detail::unexpected(c) + " expecting \",\" or \")\"");
    }
  } else if (c.starts_with("::")) {
    c.pos += 2;
    std::size_t start = c.pos;
    while (!c.at_end() && (std::isalnum(static_cast<unsigned char>(c.peek())) || c.peek() == '_' ||
                           c.peek() == '[' || c.peek() == ']'))
      ++c.pos;
    it.cast.assign(c.text.substr(start, c.pos - start));
    if (it.cast.empty()) fail(message, detail::unexpected(c) + " expecting a type name");
  }
  return it;
}

std::vector<SelectItem> parse_forest(Cursor& c, const std::string& message, int depth) {
  std::vector<SelectItem> items;
  do {
    items.push_back(parse_item(c, message, depth));
  } while (c.eat(','));
  return items;
}

}  // namespace

std::variant<std::vector<SelectItem>, ParseError> parse_select(std::string_view text) {
  return detail::guarded([&] {
    std::string message = "failed to parse select parameter (" + std::string(text) + ")";
    std::string stripped = strip_spaces(text);
    std::vector<SelectItem> items;
    if (stripped.empty()) return items;
    Cursor c{stripped};
    items = parse_forest(c, message, 1);
    if (!c.at_end()) fail(message, detail::unexpected(c) + " expecting \",\"");
    return items;
  });
}

std::variant<std::vector<OrderItem>, ParseError> parse_order(std::string_view text) {
  return detail::guarded([&] {
    std::string message = "failed to parse order (" + std::string(text) + ")";
    std::vector<OrderItem> items;
    Cursor c{text};
    do {
      c.skip_spaces();
      OrderItem o;
      o.column = detail::read_name(c, ".,() \t\r\n", message);
      if (c.eat('(')) {  // rel(col): a column of a to-one embedded resource
        o.column += '.';
        o.column += detail::read_name(c, ".,() \t\r\n", message);
        if (!c.eat(')')) fail(message, detail::unexpected(c) + " expecting \")\"");
      }
      bool direction = false;
      while (c.eat('.')) {
        std::size_t start = c.pos;
        while (!c.at_end() && c.peek() != '.' && c.peek() != ',' && !is_space(c.peek())) ++c.pos;
        std::string_view word = c.text.substr(start, c.pos - start);
        if ((word == "asc" || word == "desc") && !direction && !o.nulls_first) {
          o.descending = word == "desc";
          direction = true;
        } else if ((word == "nullsfirst" || word == "nullslast") && !o.nulls_first) {
          o.nulls_first = word == "nullsfirst";
        } else {
          c.pos = start;
          fail(message, (word.empty() ? detail::unexpected(c) : "unexpected \"" + std::string(word) + "\"") +
                            " expecting \"asc\", \"desc\", \"nullsfirst\" or \"nullslast\"");
        }
      }
      c.skip_spaces();
      items.push_back(std::move(o));
    } while (c.eat(','));
    if (!c.at_end()) fail(message, detail::unexpected(c) + " expecting \",\" or \".\"");
    return items;
  });
}

}  // namespace brixel::rest
