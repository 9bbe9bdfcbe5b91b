/*
 * Pins the REST query-string parsers by their output. Filters, logic trees, order lists, select
 * lists and whole query strings are each tested both for what they accept and for what they
 * refuse. Small printers turn each parse result into one line of text, so every case is an input
 * and an expected string, and a failing case prints the parser's error in place of the result.
 * Every refusal is checked for a fixed message naming the parser and its input; the details are
 * checked for the specific problem where a case gives one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rest/query.hpp"

namespace rest = brixel::rest;

namespace {

// Compact text forms so the tables below can state whole parse results.
const char* op_name(rest::FilterOp op) {
  // The table is indexed by the enum's numeric value, so its order must follow FilterOp's
  // declaration order or the printouts name the wrong operator.
  static const char* names[] = {"eq", "neq", "gt", "gte", "lt", "lte", "like", "ilike", "is", "in", "cs", "cd", "ov"};
  return names[static_cast<int>(op)];
}

std::string show(const rest::Filter& f) {
  // Prints "column op [values]", with "not." before a negated operator and values joined by '|'.
  // For example in.(a,b) on column c prints "c in [a|b]".
  std::string s = f.column + (f.negated ? " not." : " ") + op_name(f.op) + " [";
  for (std::size_t i = 0; i < f.values.size(); ++i) s += (i ? "|" : "") + f.values[i];
  return s + "]";
}

std::string show(const rest::Group& g) {
  // A group prints as and(...) or or(...), prefixed by "not." when negated, with its items printed
  // recursively.
  std::string s = std::string(g.negated ? "not." : "") + (g.is_or ? "or(" : "and(");
  for (std::size_t i = 0; i < g.items.size(); ++i) {
    if (i) s += ", ";
    const auto& node = g.items[i].node;
    // Each item holds either a leaf filter or a nested group, so this recurses to any depth the
    // parser allows.
    s += std::holds_alternative<rest::Filter>(node) ? show(std::get<rest::Filter>(node))
                                                     : show(std::get<rest::Group>(node));
  }
  return s + ")";
}

// Rebuilds the select syntax as alias:name::cast!hint!inner(children), so an accepted input that
// needs no trimming prints back as itself.
std::string show(const std::vector<rest::SelectItem>& items) {
  std::string s;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& it = items[i];
    if (i) s += ",";
    if (!it.alias.empty()) s += it.alias + ":";
    s += it.name;
    if (!it.cast.empty()) s += "::" + it.cast;
    if (!it.hint.empty()) s += "!" + it.hint;
    if (it.inner) s += "!inner";
    if (it.is_embed) s += "(" + show(it.children) + ")";
  }
  return s;
}

std::string show(const std::vector<rest::OrderItem>& items) {
  std::string s;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) s += ",";
    s += items[i].column + (items[i].descending ? " desc" : " asc");
    // nulls_first is optional; when it is unset, nothing is printed, so parsing a term without a
    // nulls clause is distinguishable from "nullslast".
    if (items[i].nulls_first) s += *items[i].nulls_first ? " nullsfirst" : " nullslast";
  }
  return s;
}

template <class T>
std::string show_result(const std::variant<T, rest::ParseError>& r) {
  // Folding errors into text lets a single EXPECT_EQ show the parser's message and details when a
  // case that should succeed fails.
  if (auto* e = std::get_if<rest::ParseError>(&r)) return "error: " + e->message + " / " + e->details;
  return show(std::get<T>(r));
}

template <class T>
const rest::ParseError* error_of(const std::variant<T, rest::ParseError>& r) {
  return std::get_if<rest::ParseError>(&r);
}

// Wraps the leaf in depth copies of open and closes them; for example nested("or(", "a.eq.1", 2)
// gives "or(or(a.eq.1))".
std::string nested(const std::string& open, const std::string& leaf, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += leaf;
  for (int i = 0; i < depth; ++i) s += ")";
  return s;
}

struct Case {
  std::string in;
  std::string want;
};

}  // namespace

TEST(QueryFilter, ParsesOperatorsAndValues) {
  const std::vector<Case> cases = {
      {"eq.5", "c eq [5]"},
      {"neq.a.b,c(d)", "c neq [a.b,c(d)]"},  // everything after the operator is the value
      {"gt.1", "c gt [1]"},
      {"gte.2", "c gte [2]"},
      {"lt.3", "c lt [3]"},
      {"lte.4", "c lte [4]"},
      {"eq.", "c eq []"},
      {"eq.\"quoted\"", "c eq [\"quoted\"]"},
      {"like.*foo*bar", "c like [%foo%bar]"},
      {"ilike.*Müller*", "c ilike [%Müller%]"},
      {"is.NULL", "c is [null]"},
      {"is.not_null", "c is [not_null]"},
      {"is.True", "c is [true]"},
      {"is.false", "c is [false]"},
      {"is.unknown", "c is [unknown]"},
      {"in.(a,b,\"c,d\",\"e\\\"f\")", "c in [a|b|c,d|e\"f]"},
      {"in.(d\"e,x)", "c in [d\"e|x]"},
      {"in.(\"a\\\\b\",\"(x).y\")", "c in [a\\b|(x).y]"},
      {"in.()", "c in []"},
      {"in.(a,,b)", "c in [a||b]"},
      {"in.(1, 2)", "c in [1| 2]"},
      {"not.eq.1", "c not.eq [1]"},
      {"not.in.(1,2)", "c not.in [1|2]"},
      {"not.is.null", "c not.is [null]"},
      {"cs.{1,2}", "c cs [{1,2}]"},
      {"cd.{a}", "c cd [{a}]"},
      {"ov.[1,5)", "c ov [[1,5)]"},
  };
  // Beyond the listed cases: '*' in like patterns becomes '%', is values are lowercased, quoted
  // in-list items drop quotes and backslash escapes, and empty items and spaces inside lists are
  // kept as given.
  for (const auto& c : cases) EXPECT_EQ(show_result(rest::parse_filter("c", c.in)), c.want) << c.in;
  // A quoted column loses its quotes, and a dotted column name is kept whole.
  EXPECT_EQ(show_result(rest::parse_filter("\"information.cpe\"", "eq.1")), "information.cpe eq [1]");
  EXPECT_EQ(show_result(rest::parse_filter("projects.name", "eq.x")), "projects.name eq [x]");
}

TEST(QueryFilter, RejectsMalformedFilters) {
  const std::vector<Case> cases = {
      {"foo.1", "unexpected \"foo\""},
      {"eq", "unexpected \"eq\""},
      {"", "unexpected end of input"},
      {"not.foo.1", "unexpected \"not\""},
      {"not.not.eq.1", "unexpected \"not\""},
      {"like(all).{a,b}", "unexpected \"like\""},
      {"fts.word", "unexpected \"fts\""},
      {"EQ.1", "unexpected \"EQ\""},
      {"is.maybe", "unexpected \"maybe\" expecting null"},
      {"is.", "expecting null"},
      {"in.a,b", "expecting \"(\""},
      {"in.(a,b", "expecting \",\" or \")\""},
      {"in.(\"a)", "unterminated"},
      {"in.(\"a\\", "unterminated"},
      {"in.(\"a\"b)", "unexpected \"b\""},
      {"in.(a)x", "expecting end of input"},
  };
  for (const auto& c : cases) {
    auto r = rest::parse_filter("c", c.in);
    auto* e = error_of(r);
    ASSERT_NE(e, nullptr) << c.in << " -> " << show_result(r);
    // The message always quotes the raw value, so details are the only place that says what went
    // wrong.
    EXPECT_EQ(e->message, "failed to parse filter (" + c.in + ")");
    EXPECT_NE(e->details.find(c.want), std::string::npos) << c.in << ": " << e->details;
  }
  // Column names that are empty, contain control characters, or have empty, unterminated or
  // trailing-text quoting are all refused whatever the filter is.
  for (std::string column : {"", "a\x01", "\"\"", "\"a", "\"a\"b", "x\x7f"})
    EXPECT_NE(error_of(rest::parse_filter(column, "eq.1")), nullptr) << column;
}

TEST(QueryLogic, ParsesNestedTrees) {
  const std::vector<Case> cases = {
      {"(a.eq.1,b.is.null,and(c.gt.2,not.d.lt.3),not.or(e.eq.x,f.eq.y))",
       "or(a eq [1], b is [null], and(c gt [2], d not.lt [3]), not.or(e eq [x], f eq [y]))"},
      {"(d.not.lt.3,name.ilike.*an*)", "or(d not.lt [3], name ilike [%an%])"},
      {"(a.eq.\"x,y.z(1)\",b.eq.\"say \\\"hi\\\"\")", "or(a eq [x,y.z(1)], b eq [say \"hi\"])"},
      {"(a.in.(1,\"2,3\"),b.in.(),c.cs.{1,2},d.eq.a.b)", "or(a in [1|2,3], b in [], c cs [{1,2}], d eq [a.b])"},
      {"( a.eq.1 , or ( b.eq.2 ) )", "or(a eq [1 ], or(b eq [2 ]))"},
      {"(projects.name.eq.x,\"a.b\".eq.1)", "or(projects.name eq [x], a.b eq [1])"},
      {"(not.eq.5,and.eq.1,or.is.true)", "or(not eq [5], and eq [1], or is [true])"},  // columns named like keywords
      {"(a.eq.(1)", "or(a eq [(1])"},
      {"(a.eq.)", "or(a eq [])"},
  };
  // The second argument chooses or, and the third chooses negation, for the outer group; the text
  // supplies only its parenthesised body. Values keep surrounding spaces, and names like not, and
  // and or act as columns when an operator follows them.
  for (const auto& c : cases) EXPECT_EQ(show_result(rest::parse_logic(c.in, true, false)), c.want) << c.in;
  EXPECT_EQ(show_result(rest::parse_logic("(a.eq.1)", false, true)), "not.and(a eq [1])");
  // Dropping the first "and" leaves the outer parenthesis plus seven nested and-groups, eight
  // levels in all, which must still parse.
  EXPECT_EQ(show_result(rest::parse_logic(nested("and(", "a.eq.1", 8).substr(3), true, false)).substr(0, 8),
            "or(and(a");
}

TEST(QueryLogic, RejectsMalformedTrees) {
  const std::vector<Case> cases = {
      {"", "expecting \"(\""},
      {"a.eq.1", "expecting \"(\""},
      {"()", "expecting a name"},
      {"(a.eq.1", "expecting \",\" or \")\""},
      {"(a.eq.1))", "expecting end of input"},
      {"(a.eq.1,)", "expecting a name"},
      {"(a.foo.1)", "unexpected \"foo\""},
      {"(a.b.foo.1)", "unexpected \"b\""},
      {"(a)", "expecting \".\""},
      {"(a.eq.\"x)", "unterminated"},
      {"(a.eq.\"x\"y)", "unexpected \"y\""},
      {"(a.in.(1,2)", "expecting \",\" or \")\""},
      {"(a.in.1)", "expecting \"(\""},
      {"(a.is.maybe)", "unexpected \"maybe\""},
      {"(and(a.eq.1)", "expecting \",\" or \")\""},
      {"(xor(a.eq.1))", "expecting \".\""},
      {"(a\x01.eq.1)", "control character"},
      {"(" + nested("or(", "a.eq.1", 16) + ")", "nesting deeper than"},
  };
  for (const auto& c : cases) {
    auto r = rest::parse_logic(c.in, true, false);
    auto* e = error_of(r);
    ASSERT_NE(e, nullptr) << c.in << " -> " << show_result(r);
    EXPECT_EQ(e->message, "failed to parse logic tree (" + c.in + ")");
    EXPECT_NE(e->details.find(c.want), std::string::npos) << c.in << ": " << e->details;
  }
}

TEST(QueryOrder, ParsesTerms) {
  const std::vector<Case> cases = {
      {"name", "name asc"},
      {"name.asc", "name asc"},
      {"name.desc", "name desc"},
      {"name.nullsfirst", "name asc nullsfirst"},
      {"name.desc.nullslast", "name desc nullslast"},
      {"a.desc,b,c.asc.nullsfirst", "a desc,b asc,c asc nullsfirst"},
      {" a.desc , b ", "a desc,b asc"},
      {"\"my col\".desc", "my col desc"},
      {"clients(name).desc", "clients.name desc"},
  };
  // Direction defaults to asc, and a nulls clause is left unset unless given. An embedded column
  // written clients(name) is stored as the column path clients.name.
  for (const auto& c : cases) EXPECT_EQ(show_result(rest::parse_order(c.in)), c.want) << c.in;

  for (std::string bad : {"", "a.", "a.up", "a.nullsfirst.desc", "a.desc.asc", "a.nullsfirst.nullslast", "a,,b",
                          "a,", "a b", "a.b.desc", "clients(name", "\"a", "a\x02"}) {
    auto r = rest::parse_order(bad);
    auto* e = error_of(r);
    ASSERT_NE(e, nullptr) << bad << " -> " << show_result(r);
    EXPECT_EQ(e->message, "failed to parse order (" + bad + ")");
  }
}

TEST(QuerySelect, ParsesItems) {
  const std::vector<Case> cases = {
      {"", ""},
      {"*", "*"},
      {"id,name", "id,name"},
      {"alias:col", "alias:col"},
      {"col::text,total:amount::numeric", "col::text,total:amount::numeric"},
      {"*,profiles(name)", "*,profiles(name)"},
      {"project:projects(name,id)", "project:projects(name,id)"},
      {"profiles!user_id(name)", "profiles!user_id(name)"},
      {"profiles!inner(*)", "profiles!inner(*)"},
      {"p:profiles!user_id!inner(*)", "p:profiles!user_id!inner(*)"},
      {"profiles!left(id)", "profiles(id)"},
      {"projects()", "projects()"},
      {"a(b(c(d,e:f)),g)", "a(b(c(d,e:f)),g)"},
      {" id ,\n name ,\tprofiles ( name ) ", "id,name,profiles(name)"},
      {"\"with space\",\"a\\\"b\":x", "with space,a\"b:x"},
      {"data->>key", "data->>key"},
  };
  // Whitespace around names is trimmed, quoted names keep inner spaces and escaped quotes, the
  // !left hint is dropped, and JSON arrows stay part of the name.
  for (const auto& c : cases) EXPECT_EQ(show_result(rest::parse_select(c.in)), c.want) << c.in;
  auto embed = rest::parse_select("p:profiles!user_id!inner(id)");
  ASSERT_EQ(error_of(embed), nullptr);
  const auto& it = std::get<0>(embed).at(0);
  EXPECT_TRUE(it.is_embed && it.inner);
  // The hint, alias and inner flag are stored separately, not folded into the name.
  EXPECT_EQ(it.alias + "|" + it.name + "|" + it.hint, "p|profiles|user_id");
}

TEST(QuerySelect, RejectsMalformedSelect) {
  const std::vector<std::string> bad = {
      ",",       "id,",         "id,,name",     "a:",           ":a",      "a:*",        "profiles(name",
      "a(b))",   "profiles!(x)", "p!a!b(x)",    "p!hint",       "col::",   "*::text",    "\"open",
      "a\x01",   "...spread(a)", "a)b",         "x:y:z",        "a(*,)",   "*x",         "profiles!inner",
      nested("a(", "b", 10),      // deeper than the limit
  };
  for (const auto& in : bad) {
    auto r = rest::parse_select(in);
    auto* e = error_of(r);
    ASSERT_NE(e, nullptr) << in << " -> " << show_result(r);
    EXPECT_EQ(e->message, "failed to parse select parameter (" + in + ")");
    EXPECT_FALSE(e->details.empty());
  }
  EXPECT_EQ(error_of(rest::parse_select(nested("a(", "b", 9))), nullptr);
}

// Query strings as the JS client encodes them (URLSearchParams: '+' for spaces, %XX otherwise).
TEST(QueryString, RoutesClientParameters) {
  // Parameters are percent- and plus-decoded before routing. Plain filters and or/and trees join
  // one top-level and-group in order of appearance. A dotted prefix on a tree or a limit key names
  // an embedded resource, and the prefix is added to the tree's columns. An empty "&&" pair is
  // skipped.
  auto r = rest::parse_query(
      "select=id%2Cname%2Cproject%3Aprojects%21inner%28name%2Cid%29%2C%22with+space%22&status=eq.offen"
      "&name=ilike.*M%C3%BCller+%26+Sohn*&id=in.%28a%2C%22b%2Cc%22%2Cd%22e%29&x=not.is.null"
      "&projects.or=%28a.eq.1%2Cb.is.null%29&order=name.desc.nullsfirst&projects.order=created.asc"
      "&offset=10&limit=10&projects.offset=0&projects.limit=5&or=(a.eq.1,b.eq.2)&not.and=(c.eq.1,d.eq.2)"
      "&projects.tasks.not.or=(e.eq.3)&p.q.limit=7&&projects.name=eq.x");
  ASSERT_EQ(error_of(r), nullptr) << error_of(r)->message << " / " << error_of(r)->details;
  const auto& q = std::get<rest::Query>(r);
  EXPECT_EQ(show(q.select), "id,name,project:projects!inner(name,id),with space");
  EXPECT_EQ(show(q.where),
            "and(status eq [offen], name ilike [%Müller & Sohn%], id in [a|b,c|d\"e], x not.is [null], "
            "or(projects.a eq [1], projects.b is [null]), or(a eq [1], b eq [2]), not.and(c eq [1], d eq [2]), "
            "not.or(projects.tasks.e eq [3]), projects.name eq [x])");
  EXPECT_EQ(show(q.order), "name desc nullsfirst");
  EXPECT_EQ(q.limit, 10);
  EXPECT_EQ(q.offset, 10);
  ASSERT_EQ(q.embed_params.size(), 2u);
  EXPECT_EQ(q.embed_params[0].path, "projects");
  EXPECT_EQ(show(q.embed_params[0].order), "created asc");
  EXPECT_EQ(q.embed_params[0].offset, 0);
  EXPECT_EQ(q.embed_params[0].limit, 5);
  // Embed parameters appear in first-seen order; p.q sets only a limit, so its offset stays unset.
  EXPECT_EQ(q.embed_params[1].path, "p.q");
  EXPECT_EQ(q.embed_params[1].limit, 7);
  EXPECT_FALSE(q.embed_params[1].offset);

  auto up = rest::parse_query("on_conflict=id%2Corg&columns=%22id%22%2C%22a+b%22&select=*&limit=1&limit=2");
  ASSERT_EQ(error_of(up), nullptr);
  const auto& u = std::get<rest::Query>(up);
  // Both lists are split on commas, with quotes removed and '+' decoded to a space.
  EXPECT_EQ(u.on_conflict, (std::vector<std::string>{"id", "org"}));
  EXPECT_EQ(u.columns, (std::vector<std::string>{"id", "a b"}));
  EXPECT_EQ(show(u.select), "*");
  EXPECT_EQ(u.limit, 2);  // the last one wins

  auto empty = rest::parse_query("");
  ASSERT_EQ(error_of(empty), nullptr);
  const auto& e = std::get<rest::Query>(empty);
  // An empty query string parses to empty defaults with no limit and a plain, non-negated
  // and-group.
  EXPECT_TRUE(e.select.empty() && e.where.items.empty() && !e.limit && e.embed_params.empty());
  EXPECT_FALSE(e.where.is_or || e.where.negated);
}

TEST(QueryString, RejectsBadParameters) {
  const std::vector<Case> cases = {
      {"limit=abc", "failed to parse limit parameter (abc)"},
      {"limit=-1", "failed to parse limit parameter (-1)"},
      {"limit=", "failed to parse limit parameter ()"},
      {"offset=1.5", "failed to parse offset parameter (1.5)"},
      {"limit=99999999999999999999", "failed to parse limit parameter (99999999999999999999)"},
      {"p.limit=%2B1", "failed to parse p.limit parameter (+1)"},
      {"columns=a,,b", "failed to parse columns parameter (a,,b)"},
      {"on_conflict=", "failed to parse on_conflict parameter ()"},
      {"a=eq.%zz", "failed to parse query string"},
      {"a=eq.%4", "failed to parse query string"},
      {".limit=1", "failed to parse query parameter (.limit)"},
      {"a..order=x", "failed to parse query parameter (a..order)"},
      {"a%01.or=(b.eq.1)", "failed to parse query parameter (a\x01.or)"},
      {"a..b=eq.1", "failed to parse query parameter (a..b)"},
      {"=eq.1", "failed to parse filter (eq.1)"},
      {"a", "failed to parse filter ()"},
      {"a%00b=eq.1", "failed to parse filter (eq.1)"},
      {"id=eq.1&name=foo.x", "failed to parse filter (foo.x)"},
      {"or=a.eq.1", "failed to parse logic tree (a.eq.1)"},
      {"select=a(", "failed to parse select parameter (a()"},
      {"order=a.b", "failed to parse order (a.b)"},
      {"x.order=a.b", "failed to parse order (a.b)"},
  };
  for (const auto& c : cases) {
    auto r = rest::parse_query(c.in);
    auto* e = error_of(r);
    ASSERT_NE(e, nullptr) << c.in;
    // Messages quote the decoded value, so %2B shows as +. A bad percent escape fails the whole
    // string before any parameter is read, and a key with no '=' becomes a filter with an empty
    // value.
    EXPECT_EQ(e->message, c.want) << c.in;
  }
  // A one-million-character in-list and forty-level nesting must both be refused, not parsed.
  std::string huge = "a=in.(" + std::string(1 << 20, '1') + ")";
  EXPECT_NE(error_of(rest::parse_query(huge)), nullptr);
  std::string deep = "or=(" + nested("or(", "a.eq.1", 40) + ")";
  EXPECT_NE(error_of(rest::parse_query(deep)), nullptr);
}

// Filters are counted over the whole query, logic trees and embedded resources included.
TEST(QueryString, LimitsTheNumberOfFilters) {
  // filters joins n copies of one filter with commas, for use inside a single logic tree; separate
  // makes n distinct a=eq.i parameters.
  auto filters = [](int n, const std::string& each) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + each;
    return s;
  };
  auto separate = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "&" : "") + std::string("a=eq.") + std::to_string(i);
    return s;
  };
  EXPECT_EQ(error_of(rest::parse_query(separate(200))), nullptr);
  // 199 leaves in the tree plus one embedded filter is exactly 200, which is allowed.
  EXPECT_EQ(error_of(rest::parse_query("or=(" + filters(199, "a.eq.1") + ")&p.b=eq.1")), nullptr);
  // Each input reaches 201 leaf filters: 201 parameters, 201 tree leaves, 150 + 51 across two
  // trees, or one in-filter plus 100 and-groups of two leaves, 1 + 200.
  for (const std::string& in : {separate(201), "or=(" + filters(201, "a.eq.1") + ")",
                                "or=(" + filters(150, "a.eq.1") + ")&p.and=(" + filters(51, "b.eq.1") + ")",
                                "a=in.(1,2)&or=(" + filters(100, "and(b.eq.1,c.eq.2)") + ")"}) {
    auto r = rest::parse_query(in);
    ASSERT_NE(error_of(r), nullptr) << in.substr(0, 40);
    EXPECT_EQ(error_of(r)->message, "failed to parse query string");
    EXPECT_EQ(error_of(r)->details, "at most 200 filters are allowed");
  }
}
