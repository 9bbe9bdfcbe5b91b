/*
 * Tests writes that meet rows the caller cannot read, and errors from the database engines' own
 * limits. A fixture creates a temporary SQLite badges table whose code is unique across
 * organisations. Its policy lets the caller read and write only organisation A. Each write runs
 * inside a transaction that is rolled back, so the cases do not affect one another. A clash with a
 * hidden row must answer 42501, as a forbidden row would; a clash with a readable row keeps the
 * database's 23505.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "api/error.hpp"
#include "rest/request.hpp"
#include "rest/table_writes.hpp"
#include "schema/schema.hpp"

namespace brixel::rest {

namespace {

using schema::Type;

std::unique_ptr<db::Database> temporary_database(const std::string& name) {
  // The process id keeps parallel test processes apart, and removing any leftover file gives each
  // run an empty database.
  auto path = std::filesystem::temp_directory_path() / ("brixel-" + name + "-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  return db::open_sqlite(path.string(), [](const std::string& table, const std::vector<std::string>& columns) {
    return schema::unique_name(table, columns);
  });
}

// Thrown at the end of a successful write so the transaction keeps nothing; outcome() treats it as
// the normal ending.
struct Rollback {};

// Badges with a code unique across organisations; each caller reads its own organisation's.
class HiddenKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // A single unique key on code across all rows lets a caller of A collide with B-1, a row it
    // cannot see.
    table.uniques = {{"code"}};
    policy.name = policy.source_table = "badges";
    // Reading, inserting and updating all require the row's org to equal the caller's :org, here
    // A.
    policy.select = policy.insert_check = policy.update_check = "{t}.org = :org";
    // Updates may change only code and label, and only on rows of the caller's organisation.
    policy.updates = {{"{t}.org = :org", {"code", "label"}}};
    caller.authenticated = true;
    caller.user_id = "u";
    caller.organization_id = "A";
    caller.role = "admin";
    database = temporary_database("guard");
    database->write([&](db::Session& session) {
      for (const auto& statement : schema::ddl(table, db::Dialect::sqlite)) session.query(statement);
      // Two rows belong to A and one to B, so the code B-1 and the id b1 are keys held by a hidden
      // row.
      session.query("INSERT INTO badges (id, org, code) VALUES ('a1', 'A', 'A-1'), ('a2', 'A', 'A-2'), ('b1', 'B', 'B-1')");
    });
  }

  // The SQLSTATE a write ends with ("ok" when it goes through); nothing is kept.
  std::string outcome(const std::function<void(const BuildContext&, db::Session&, const Resource&)>& write) {
    std::string result = "ok";
    try {
      database->write([&](db::Session& session) {
        BuildContext context{catalog, policies, caller, db::Dialect::sqlite};
        write(context, session, Resource{&policy, &table});
        // Throwing after the write leaves result as ok and undoes the change, so every case starts
        // from the same three rows.
        throw Rollback{};
      });
    } catch (const Rollback&) {
    } catch (const api::ApiException& error) {
      result = error.error.code;
    } catch (const db::DbError& error) {
      result = error.code;
    }
    return result;
  }

  schema::Table table{"badges",
                      {schema::col("id", Type::text).required(), schema::col("org", Type::text).required(),
                       schema::col("code", Type::text).required(), schema::col("label", Type::text)}};
  api::Policy policy;
  api::PolicySet policies;  // the guard finds no other table
  // The resource is built directly from the fixture's table and policy, so no table is looked up
  // through this empty catalog.
  schema::Catalog catalog{std::vector<schema::Migration>{}};
  api::Caller caller;
  std::unique_ptr<db::Database> database;
};

Query query(const char* text) { return std::get<Query>(parse_query(text)); }

}  // namespace

// A key held by a row of another organisation answers as a forbidden row, one held by a
// readable row as the database answers; the same on every kind of write.
TEST_F(HiddenKeys, AnswerLikeForbiddenRows) {
  struct Case {
    const char* name;
    const char* filters;
    const char* body;
    const char* prefer;  // insert: "", "merge" or "ignore"; update: "patch"
    const char* on_conflict;
    const char* want;
  };
  const Case cases[] = {
      {"update to a hidden code", "id=eq.a1", R"({"code":"B-1"})", "patch", "", "42501"},
      {"update to a readable code", "id=eq.a1", R"({"code":"A-2"})", "patch", "", "23505"},
      {"update to a free code", "id=eq.a1", R"({"code":"Z-9"})", "patch", "", "ok"},
      {"update of rows out of reach", "id=eq.b1", R"({"code":"A-2"})", "patch", "", "ok"},
      {"insert of a hidden code", "", R"({"id":"n1","org":"A","code":"B-1"})", "", "", "42501"},
      {"insert of a hidden id", "", R"({"id":"b1","org":"A","code":"Z-8"})", "", "", "42501"},
      {"insert of a readable code", "", R"({"id":"n1","org":"A","code":"A-2"})", "", "", "23505"},
      {"upsert on a hidden code", "", R"({"id":"n1","org":"A","code":"B-1"})", "merge", "code", "42501"},
      {"upsert on a hidden code, ignoring", "", R"({"id":"n1","org":"A","code":"B-1"})", "ignore", "code", "42501"},
      {"upsert on a readable code, ignoring", "", R"({"id":"n1","org":"A","code":"A-2"})", "ignore", "code", "ok"},
      {"upsert on a readable code", "", R"({"org":"A","code":"A-2","label":"x"})", "merge", "code", "ok"},
      {"upsert moving a row onto a hidden code", "", R"({"id":"a1","org":"A","code":"B-1"})", "merge", "id", "42501"},
      {"upsert moving a row onto a readable code", "", R"({"id":"a1","org":"A","code":"A-2"})", "merge", "id", "23505"},
  };
  for (const auto& c : cases) {
    std::string filters = c.filters;
    // on_conflict is appended as a query parameter, joined with & only when filters are already
    // present.
    if (*c.on_conflict) filters += std::string(filters.empty() ? "" : "&") + "on_conflict=" + c.on_conflict;
    Query parsed = query(filters.c_str());
    boost::json::value body = boost::json::parse(c.body);
    Preferences preferences;
    // At most one of merge and ignore is set; "patch" and the empty string set neither.
    preferences.merge_duplicates = std::string(c.prefer) == "merge";
    preferences.ignore_duplicates = std::string(c.prefer) == "ignore";
    std::string got = outcome([&](const BuildContext& context, db::Session& session, const Resource& resource) {
      if (std::string(c.prefer) == "patch") update_rows(context, session, resource, parsed, body);
      else insert_rows(context, session, resource, parsed, preferences, body);
    });
    // Updating b1 answers ok even though A-2 is taken, because the policy's filter leaves no row
    // to update.
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// The engines' own limits answer 400 with one wording, whichever engine and limit it is.
TEST(EngineLimits, AnswerAsTooComplex) {
  auto database = temporary_database("limits");
  std::string deep = "1 = 1";
  // Over a thousand chained ANDs go past SQLite's expression depth limit, so this read throws a
  // DbError.
  for (int i = 0; i < 1200; ++i) deep += " AND 1 = 1";
  std::optional<db::DbError> sqlite;
  try {
    database->read([&](db::Session& session) { session.query("SELECT 1 WHERE " + deep); });
  } catch (const db::DbError& error) {
    sqlite = error;
  }
  ASSERT_TRUE(sqlite.has_value());
  // A PostgreSQL limit error with a code other than 54001 must map to the same answer as SQLite's.
  const db::DbError postgres("54011", "target lists can have at most 1664 entries", "", "a setting");
  for (const auto& error : {*sqlite, postgres}) {
    api::ApiError answer = api::from_db_error(error);
    EXPECT_EQ(answer.status, 400u) << error.message;
    EXPECT_EQ(answer.code, "54001");
    EXPECT_EQ(answer.message, "query is too complex");
    // The engine's own detail and hint are dropped, so the answer reads the same whichever engine
    // raised it.
    EXPECT_TRUE(answer.details.empty() && answer.hint.empty());
  }
}

}  // namespace brixel::rest
