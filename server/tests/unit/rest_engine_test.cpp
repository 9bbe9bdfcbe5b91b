#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "rest/rest_api.hpp"
#include "rpc/registry.hpp"

// The REST engine serves exactly the policy set it is given: a table of its own, no product table.
namespace brixel::rest {

namespace {

using schema::Type;

schema::Migration notes_table() {
  schema::Table notes{"notes",
                      {schema::col("id", Type::text).required(), schema::col("title", Type::text),
                       schema::col("secret", Type::integer), schema::col("shown", Type::boolean)}};
  return {1, "notes", {notes}};
}

api::PolicySet notes_policies() {
  api::Policy notes;
  notes.name = notes.source_table = "notes";
  notes.anonymous = true;
  notes.writable = false;
  notes.select = "{t}.shown";
  // Only a signed-in reader would see it; the publishable key alone never does.
  notes.masks["secret"] = "CASE WHEN :uid IS NOT NULL THEN {t}.secret END";
  api::PolicySet set;
  set.add(notes);
  return set;
}

class OwnPolicySet : public ::testing::Test {
 protected:
  void SetUp() override {
    auto path = std::filesystem::temp_directory_path() / ("brixel-engine-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    database = db::open_sqlite(path.string(), [](const std::string& table, const std::vector<std::string>& columns) {
      return schema::unique_name(table, columns);
    });
    schema::migrate(*database, catalog);
    database->write([](db::Session& session) {
      session.query(
          "INSERT INTO notes (id, title, secret, shown) VALUES ('a', 'Alpha', 3, 1), ('b', 'Beta', 1, 1), "
          "('c', 'Gamma', 2, 1), ('h', 'Hidden', 9, 0)");
    });
  }

  // Status and body of a GET with the publishable key alone.
  std::pair<unsigned, std::string> get(const std::string& target) {
    http::Request request{http::beast_http::verb::get, target, 11};
    request.set("apikey", keys.publishable_key);
    auto response = handle_rest(RestServices{*database, catalog, policies, keys, procedures}, {request, "127.0.0.1"});
    return {response.result_int(), response.body()};
  }

  schema::Catalog catalog{{notes_table()}};
  api::PolicySet policies = notes_policies();
  api::Keys keys{"secret-for-tests-only-0123456789abcdef", "publishable"};
  rpc::Registry procedures;
  std::unique_ptr<db::Database> database;
};

}  // namespace

TEST_F(OwnPolicySet, ServesItsTablesOnlyWithTheirRules) {
  struct Case {
    const char* target;
    unsigned status;
    const char* body;  // exact, or a fragment when `exact` is false
    bool exact;
  };
  const Case cases[] = {
      {"/rest/v1/notes?select=id,secret&order=id", 200,
       R"([{"id":"a","secret":null},{"id":"b","secret":null},{"id":"c","secret":null}])", true},
      // A masked column filters and sorts as its mask reads.
      {"/rest/v1/notes?select=id&secret=eq.3", 200, "[]", true},
      {"/rest/v1/notes?select=id&or=(secret.gt.0,title.eq.Beta)", 200, R"([{"id":"b"}])", true},
      {"/rest/v1/notes?select=id&order=secret.desc,id.asc", 200, R"([{"id":"a"},{"id":"b"},{"id":"c"}])", true},
      // Product tables are not part of this engine.
      {"/rest/v1/profiles?select=id", 404, "PGRST205", false},
      {"/rest/v1/time_entries?select=id", 404, "PGRST205", false},
  };
  for (const auto& c : cases) {
    auto [status, body] = get(c.target);
    EXPECT_EQ(status, c.status) << c.target;
    if (c.exact) EXPECT_EQ(body, c.body) << c.target;
    else EXPECT_NE(body.find(c.body), std::string::npos) << c.target << " " << body;
  }
}

}  // namespace brixel::rest
