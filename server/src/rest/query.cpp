/*
 * Parses a URL query string into a Query. parse_all splits the string on '&', decodes each key and
 * value, and dispatches by key. The keys handled are select, order, limit, offset, on_conflict and
 * columns; order, limit and offset of an embedded resource named by a dotted path; and or/and
 * groups. Any other key is a column filter. The detail helpers form a small cursor-based lexer for
 * these parsers. Errors travel as a thrown Failure from fail or take, and parse_query hands the
 * caller a Query or a ParseError as a value. After parsing, filters are numbered and their total
 * is capped.
 */
#include "rest/query.hpp"

#include <charconv>
#include <exception>
#include <unordered_map>
#include <utility>

#include "rest/query_internal.hpp"

namespace brixel::rest {
namespace detail {

// Throws instead of returning, so parsing can stop anywhere. The Failure carries the headline
// message and the detail.
void fail(std::string message, std::string details) {
  throw Failure{ParseError{std::move(message), std::move(details)}};
}

void Cursor::skip_spaces() {
  while (!at_end() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) ++pos;
}

bool is_control(char c) {
  auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f;
}

std::string unexpected(const Cursor& c) {
  if (c.at_end()) return "unexpected end of input";
  char ch = c.peek();
  if (is_control(ch)) return "unexpected control character";
  return "unexpected \"" + std::string(1, ch) + "\"";
}

// A backslash takes the next character literally, so the quoted text a\"b yields a"b. Input that
// ends right after a backslash or has no closing quote fails.
std::string read_quoted(Cursor& c, const std::string& message) {
  c.eat('"');
  std::string out;
  while (true) {
    if (c.at_end()) fail(message, "unterminated quoted text, expecting \"\\\"\"");
    char ch = c.text[c.pos++];
    if (ch == '"') return out;
    if (ch == '\\') {
      if (c.at_end()) fail(message, "unterminated quoted text, expecting \"\\\"\"");
      ch = c.text[c.pos++];
    }
    out.push_back(ch);
  }
}

std::string read_name(Cursor& c, std::string_view stops, const std::string& message) {
  std::string name;
  // A quoted name may hold stop characters such as commas or spaces. An unquoted one ends at the
  // first stop character, quote or control character.
  if (c.peek() == '"') {
    name = read_quoted(c, message);
  } else {
    std::size_t start = c.pos;
    while (!c.at_end() && stops.find(c.peek()) == std::string_view::npos && c.peek() != '"' &&
           !is_control(c.peek()))
      ++c.pos;
    name.assign(c.text.substr(start, c.pos - start));
    if (name.empty()) fail(message, unexpected(c) + " expecting a name");
  }
  // Applied to quoted names as well, so an empty quoted name or a quoted control character is
  // refused too.
  check_name(name, message);
  return name;
}

void check_name(std::string_view name, const std::string& message) {
  if (name.empty()) fail(message, "empty name");
  for (char ch : name)
    if (is_control(ch)) fail(message, "control character in name");
}

namespace {
struct OpName {
  std::string_view word;
  FilterOp op;
};
constexpr OpName kOps[] = {
    {"eq", FilterOp::eq},   {"neq", FilterOp::neq},     {"gt", FilterOp::gt}, {"gte", FilterOp::gte},
    {"lt", FilterOp::lt},   {"lte", FilterOp::lte},     {"like", FilterOp::like},
    {"ilike", FilterOp::ilike}, {"is", FilterOp::is},   {"in", FilterOp::in}, {"cs", FilterOp::cs},
    {"cd", FilterOp::cd},   {"ov", FilterOp::ov},
};
}  // namespace

// Looks ahead without moving the cursor: a run of lowercase letters followed by a dot. gte.5 gives
// gte with length 3; eqx.1, or gte without a dot, gives nothing. The caller advances by length.
std::optional<FilterOp> peek_operator(const Cursor& c, std::size_t* length) {
  std::size_t end = c.pos;
  while (end < c.text.size() && c.text[end] >= 'a' && c.text[end] <= 'z') ++end;
  if (end >= c.text.size() || c.text[end] != '.') return std::nullopt;
  std::string_view word = c.text.substr(c.pos, end - c.pos);
  for (const auto& o : kOps) {
    if (o.word == word) {
      if (length) *length = word.size();
      return o.op;
    }
  }
  return std::nullopt;
}

std::string_view operator_list() { return "operator (eq, neq, gt, gte, lt, lte, like, ilike, is, in, cs, cd, ov)"; }

}  // namespace detail

namespace {
using detail::fail;
using detail::Failure;
using detail::guarded;

bool hex_value(char c, int& v) {
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else return false;
  return true;
}

// application/x-www-form-urlencoded: '+' is a space (the client encodes with URLSearchParams).
std::string decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      int hi = 0, lo = 0;
      // Needs two hex digits after '%': %41 gives A, while a '%' with fewer than two characters
      // after it fails.
      if (i + 2 >= s.size() || !hex_value(s[i + 1], hi) || !hex_value(s[i + 2], lo))
        fail("failed to parse query string", "invalid percent-encoding");
      // The decoded byte may be anything, a control character included; check_name refuses those
      // in names later.
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

long long parse_count(std::string_view key, std::string_view text) {
  long long n = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, n);
  // from_chars accepts a leading '-', so this check is what rejects -1. p != end rejects trailing
  // text such as 5x, and ec catches values beyond long long.
  bool digits_only = !text.empty() && text.front() >= '0' && text.front() <= '9';
  if (!digits_only || ec != std::errc() || p != end)
    fail("failed to parse " + std::string(key) + " parameter (" + std::string(text) + ")",
         "expecting a non-negative integer");
  return n;
}

std::vector<std::string> parse_names(std::string_view key, std::string_view text) {
  std::string message = "failed to parse " + std::string(key) + " parameter (" + std::string(text) + ")";
  std::vector<std::string> names;
  detail::Cursor c{text};
  do {
    c.skip_spaces();
    // Spaces around names are allowed: "a, b" gives a and b.
    names.push_back(detail::read_name(c, ", \t\r\n", message));
    c.skip_spaces();
  } while (c.eat(','));
  // Anything left after the last name, such as a second word without a comma, fails here.
  if (!c.at_end()) fail(message, detail::unexpected(c) + " expecting \",\"");
  return names;
}

template <class T>
T take(std::variant<T, ParseError>&& r) {
  if (auto* e = std::get_if<ParseError>(&r)) throw Failure{std::move(*e)};
  return std::move(std::get<T>(r));
}

// Splits "a.b.order" into path "a.b" and "order"; empty path when there is no dot.
std::pair<std::string_view, std::string_view> split_last(std::string_view key) {
  auto dot = key.rfind('.');
  if (dot == std::string_view::npos) return {{}, key};
  return {key.substr(0, dot), key.substr(dot + 1)};
}

void check_path(std::string_view path, std::string_view key) {
  std::string message = "failed to parse query parameter (" + std::string(key) + ")";
  std::size_t start = 0;
  while (true) {
    auto dot = path.find('.', start);
    auto part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Every segment must be non-empty, so a..b or a leading dot fails.
    if (part.empty()) fail(message, "empty name in embedded resource path");
    detail::check_name(part, message);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
}

// Numbers the filters in order of appearance; returns the next number.
std::size_t number_filters(Group& group, std::size_t next = 0) {
  // Depth-first, so positions follow the order in which filters appear in the text, across nested
  // groups.
  for (auto& item : group.items) {
    if (auto* filter = std::get_if<Filter>(&item.node)) filter->position = next++;
    else next = number_filters(std::get<Group>(item.node), next);
  }
  return next;
}

Query parse_all(std::string_view qs) {
  // Checked before any decoding, so an oversized string is refused before any work is done.
  if (qs.size() > detail::kMaxQueryLength) fail("failed to parse query string", "query string too long");
  Query q;
  std::unordered_map<std::string, std::size_t> embed_index;
  // Maps each path to an index into embed_params, so repeated keys for one path share one entry
  // and entries keep first-appearance order. The reference is used right away, before another
  // push_back could move the vector.
  auto embed = [&](std::string_view path) -> Query::EmbedParams& {
    auto [it, added] = embed_index.try_emplace(std::string(path), q.embed_params.size());
    if (added) q.embed_params.push_back(Query::EmbedParams{std::string(path), {}, {}, {}});
    return q.embed_params[it->second];
  };

  std::size_t start = 0;
  // Setting start one past the end marks the last part. Empty parts from && or a trailing & are
  // skipped, and an empty string runs the loop once with nothing to do.
  while (start <= qs.size()) {
    auto amp = qs.find('&', start);
    auto part = qs.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    start = amp == std::string_view::npos ? qs.size() + 1 : amp + 1;
    if (part.empty()) continue;
    auto eq = part.find('=');
    // Key and value are decoded after splitting on '&' and '=', so an encoded %26 or %3D stays
    // part of the text.
    std::string key = decode(part.substr(0, eq));
    // A key with no '=' gets an empty value.
    std::string value = eq == std::string_view::npos ? std::string() : decode(part.substr(eq + 1));

    if (key == "select") {
      // A repeated select, order, limit, offset, on_conflict or columns replaces the earlier one,
      // while filters add up.
      q.select = take(parse_select(value));
    } else if (key == "order") {
      q.order = take(parse_order(value));
    } else if (key == "limit" || key == "offset") {
      (key == "limit" ? q.limit : q.offset) = parse_count(key, value);
    } else if (key == "on_conflict") {
      q.on_conflict = parse_names(key, value);
    } else if (key == "columns") {
      q.columns = parse_names(key, value);
    } else if (!key.empty() && key.front() == '"') {
      // A quoted column name may itself contain dots.
      q.where.items.push_back(Condition{take(parse_filter(key, value))});
    } else {
      auto [path, last] = split_last(key);
      bool negated = false;
      std::string_view group_path = path;
      // not.or and a.not.or are negated groups: a.not.or gives path a.not and last word or, and
      // then group path a.
      if ((last == "or" || last == "and")) {
        auto [before, word] = split_last(path);
        if (word == "not") {
          negated = true;
          group_path = before;
        }
      }
      bool dotted = key.find('.') != std::string::npos;
      // The path of each dotted key is checked, including the parts in front of or/and.
      if (dotted) check_path(path, key);
      // Only these three words make a dotted key an embed setting; any other dotted key, such as
      // a.b, is a filter on that key.
      if (dotted && (last == "order" || last == "limit" || last == "offset")) {
        auto& e = embed(path);
        if (last == "order") e.order = take(parse_order(value));
        else (last == "limit" ? e.limit : e.offset) = parse_count(key, value);
      } else if (last == "or" || last == "and") {
        // The group path becomes a prefix, so conditions inside a.or apply under a.
        std::string prefix = group_path.empty() ? std::string() : std::string(group_path) + ".";
        q.where.items.push_back(Condition{detail::parse_logic_prefixed(value, last == "or", negated, prefix)});
      } else {
        q.where.items.push_back(Condition{take(parse_filter(key, value))});
      }
    }
  }
  // The count includes filters inside groups, since number_filters recurses and returns the total.
  if (number_filters(q.where) > detail::kMaxFilters)
    fail("failed to parse query string", "at most " + std::to_string(detail::kMaxFilters) + " filters are allowed");
  return q;
}

}  // namespace

// Callers get the Query or a ParseError as a value, while inside the parse, errors travel as a
// thrown Failure.
std::variant<Query, ParseError> parse_query(std::string_view query_string) {
  return guarded([&] { return parse_all(query_string); });
}

}  // namespace brixel::rest
