/*
 * Checks that a statement cache returns the same SQL and parameters a fresh build gives for a
 * request whose shape it has already seen. A fixture helper sends a first request through one
 * cache, then sends a second request both through that cache and through a fresh build, and
 * records how many plans the cache holds. The tests use it to show three things. One shape with
 * other values shares a plan. A caller with other bindings, or another assurance level, gets a new
 * plan. A reused plan rejects bad values with the same code a build would.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "api/error.hpp"
#include "rest/statement_cache.hpp"

// A plan taken from the cache must be exactly the plan a fresh build gives for the same request.
namespace brixel::rest {

namespace {

using schema::Type;

schema::Catalog small_catalog() {
  schema::Table notes{"notes",
                      {schema::col("id", Type::uuid).required(), schema::col("title", Type::text),
                       schema::col("owner", Type::uuid), schema::col("pay", Type::integer),
                       schema::col("tags", Type::text_array)}};
  schema::Table comments{"comments",
                         {schema::col("id", Type::uuid).required(), schema::col("note_id", Type::uuid).ref("notes"),
                          schema::col("body", Type::text)}};
  // One migration holds both tables; comments.note_id refers to notes, so the embedded
  // comments(...) selects in the cases can resolve.
  return schema::Catalog{{schema::Migration{1, "notes", {notes, comments}}}};
}

api::PolicySet small_policies() {
  api::Policy notes;
  notes.name = notes.source_table = "notes";
  // The read rule uses :uid and :aal, which puts the caller's user id and assurance level into
  // each plan's parameters.
  notes.select = "{t}.owner = :uid OR :aal = 'aal2'";
  // Because pay is masked, selecting pay goes through this CASE expression and binds :uid once
  // more.
  notes.masks["pay"] = "CASE WHEN {t}.owner = :uid THEN {t}.pay END";
  api::Policy comments;
  comments.name = comments.source_table = "comments";
  comments.select = "EXISTS (SELECT 1 FROM notes n WHERE n.id = {t}.note_id AND n.owner = :uid)";
  api::PolicySet set;
  set.add(notes);
  set.add(comments);
  return set;
}

api::Caller reader(const std::string& user_id, bool in_statement) {
  api::Caller caller;
  caller.authenticated = true;
  caller.user_id = user_id;
  caller.profile_in_statement = in_statement;
  return caller;
}

// std::get throws std::bad_variant_access when parse_query returns anything but a Query, so a
// malformed test string fails loudly.
Query parsed(const std::string& query_string) { return std::get<Query>(parse_query(query_string)); }

constexpr const char* uuid_a = "0d9c6f52-1b1e-4d0e-9a43-5f1c2e9b7a01";
constexpr const char* uuid_b = "7f3e2a10-6c4d-4b8e-8f21-9a0b1c2d3e4f";

class StatementCacheTest : public ::testing::Test {
 protected:
  // The plan of `second` from a cache that has seen `first`, and a fresh build of `second`.
  std::pair<SelectPlan, SelectPlan> plans(const std::string& first, const std::string& second,
                                          const api::Caller& first_caller, const api::Caller& second_caller,
                                          db::Dialect dialect, bool count = false) {
    StatementCache cache;
    auto plan = [&](StatementCache* from, const api::Caller& caller, const std::string& query_string) {
      BuildContext context{catalog, policies, caller, dialect};
      Query query = parsed(query_string);
      Resource resource = resolve_resource(policies, catalog, "notes", caller);
      // A null cache means a fresh build with the same context, resource and query, which gives
      // the reference plan.
      if (!from) return count ? build_count(context, resource, query) : build_select(context, resource, query);
      return count ? from->count(context, resource, query) : from->select(context, resource, query);
    };
    // This plan is thrown away; it only fills the cache with the first request's shape.
    plan(&cache, first_caller, first);
    SelectPlan cached = plan(&cache, second_caller, second);
    // The fresh build below goes straight to build_select or build_count, so this count reflects
    // only the two cached requests.
    shapes = cache.size();
    return {std::move(cached), plan(nullptr, second_caller, second)};
  }

  std::size_t shapes = 0;  // plans the cache held after the second request
  schema::Catalog catalog = small_catalog();
  api::PolicySet policies = small_policies();
};

}  // namespace

TEST_F(StatementCacheTest, ReusedPlanBindsTheNewRequestsValues) {
  struct Case {
    const char* first;
    const char* second;
  };
  // Each pair has one shape: same statement, other values.
  const Case cases[] = {
      {"select=*&id=eq.0d9c6f52-1b1e-4d0e-9a43-5f1c2e9b7a01", "select=*&id=eq.7F3E2A10-6C4D-4B8E-8F21-9A0B1C2D3E4F"},
      {"select=id,pay&pay=gt.3&title=like.A*&order=pay.desc,id&limit=10",
       "select=id,pay&pay=gt.-7&title=like.*z%25&order=pay.desc,id&limit=10"},
      {"select=id&or=(pay.lt.1,and(title.eq.x,pay.in.(1,2)))&not.title=ilike.*a*",
       "select=id&or=(pay.lt.9,and(title.eq.y,pay.in.(5,6)))&not.title=ilike.*b*"},
      {"select=id&tags=cs.{a,b}&pay=is.null", "select=id&tags=cs.[\"c\"]&pay=is.null"},
      {"select=id,comments(body)&comments.body=eq.one&comments.order=body&title=neq.q",
       "select=id,comments(body)&comments.body=eq.two&comments.order=body&title=neq.r"},
      {"select=id,comments!inner(id)&comments.body=eq.three", "select=id,comments!inner(id)&comments.body=eq.four"},
  };
  // Every case runs for both dialects, with the profile bound in the statement or not, and for
  // count as well as select plans, each time against a new cache made inside plans().
  for (auto dialect : {db::Dialect::sqlite, db::Dialect::postgres})
    for (bool in_statement : {false, true})
      for (bool count : {false, true})
        for (const auto& c : cases) {
          auto caller = reader(uuid_a, in_statement);
          auto [cached, fresh] = plans(c.first, c.second, caller, caller, dialect, count);
          EXPECT_EQ(cached.sql, fresh.sql) << c.second;
          EXPECT_EQ(cached.params, fresh.params) << c.second;
          // The fresh plan must have slots, so each case exercises a shape that carries request
          // values.
          EXPECT_FALSE(fresh.slots.empty()) << c.second;
          // One plan in the cache means the second request reused the first request's plan instead
          // of adding its own.
          EXPECT_EQ(shapes, 1u) << c.second;
        }
}

TEST_F(StatementCacheTest, CallersWithOtherBindingsGetTheirOwnPlan) {
  const char* query = "select=id,pay&title=eq.x";
  for (bool in_statement : {false, true}) {
    // The same query from two user ids must leave two plans, and the second request's parameters
    // must carry uuid_b and no trace of uuid_a.
    auto [cached, fresh] = plans(query, query, reader(uuid_a, in_statement), reader(uuid_b, in_statement),
                                 db::Dialect::postgres);
    EXPECT_EQ(cached.params, fresh.params);
    EXPECT_EQ(shapes, 2u);
    EXPECT_NE(std::find(cached.params.begin(), cached.params.end(), db::Value{std::string(uuid_b)}),
              cached.params.end());
    EXPECT_EQ(std::find(cached.params.begin(), cached.params.end(), db::Value{std::string(uuid_a)}),
              cached.params.end());
  }
  // A second-factor session binds :aal differently, so it is a shape of its own too.
  auto strong = reader(uuid_a, false);
  // Raising only the assurance level for the same user is enough to need a second plan under the
  // :aal rule of notes.
  strong.aal = "aal2";
  auto [cached, fresh] = plans(query, query, reader(uuid_a, false), strong, db::Dialect::sqlite);
  EXPECT_EQ(cached.params, fresh.params);
  EXPECT_EQ(shapes, 2u);
}

TEST_F(StatementCacheTest, ReusedPlanRejectsBadValuesLikeABuild) {
  struct Case {
    const char* first;
    const char* second;
    const char* code;
  };
  const Case cases[] = {
      {"select=id&pay=eq.1", "select=id&pay=eq.eins", "22P02"},
      {"select=id&id=in.(0d9c6f52-1b1e-4d0e-9a43-5f1c2e9b7a01)", "select=id&id=in.(nope)", "22P02"},
      {"select=id&tags=ov.{a}", "select=id&tags=ov.[oops", "22P02"},
  };
  auto caller = reader(uuid_a, true);
  for (const auto& c : cases) {
    try {
      // The first request of each pair is valid and fills the cache. The second holds a value that
      // does not parse for its column (an integer, a uuid in a list, a text array) and must fail
      // with 22P02, just as a fresh build would.
      plans(c.first, c.second, caller, caller, db::Dialect::postgres);
      // Reaching this line means no exception was thrown, which counts as a failure.
      ADD_FAILURE() << c.second << " was accepted";
    } catch (const api::ApiException& error) {
      EXPECT_EQ(error.error.code, c.code) << c.second;
    }
  }
}

}  // namespace brixel::rest
