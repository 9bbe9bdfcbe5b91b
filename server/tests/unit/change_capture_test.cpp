#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>

#include "feed/triggers.hpp"
#include "schema/schema.hpp"

namespace brixel::feed {

namespace {

using schema::Type;

std::unique_ptr<db::Database> temporary_database() {
  auto path = std::filesystem::temp_directory_path() / ("brixel-capture-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  return db::open_sqlite(path.string(), [](const std::string& table, const std::vector<std::string>& columns) {
    return schema::unique_name(table, columns);
  });
}

}  // namespace

// Rows wider than one json_object call, with every stored kind, arrive as the API types them.
TEST(ChangeCapture, RowImagesKeepTypesAcrossWideTables) {
  schema::Table wide{"wide", {schema::col("id", Type::uuid).required()}};
  for (int i = 0; i < 70; ++i) wide.columns.push_back(schema::col("n" + std::to_string(i), Type::integer));
  wide.columns.push_back(schema::col("flag", Type::boolean));
  wide.columns.push_back(schema::col("off", Type::boolean));
  wide.columns.push_back(schema::col("data", Type::json));
  wide.columns.push_back(schema::col("tags", Type::text_array));
  wide.columns.push_back(schema::col("note", Type::text));
  wide.columns.push_back(schema::col("rate", Type::number));
  schema::Table changes{"_changes",
                        {schema::col("id", Type::integer).required(), schema::col("table_name", Type::text).required(),
                         schema::col("type", Type::text).required(), schema::col("new_row", Type::json),
                         schema::col("old_row", Type::json), schema::col("committed_at", Type::timestamptz).required().now()}};

  auto database = temporary_database();
  database->write([&](db::Session& session) {
    for (const schema::Step& step : {schema::Step{changes}, schema::Step{wide}})
      for (const auto& statement : schema::ddl(step, db::Dialect::sqlite)) session.query(statement);
    for (const auto& statement : trigger_ddl(wide, db::Dialect::sqlite, true)) session.query(statement);
    session.query("INSERT INTO wide (id, n0, n69, flag, off, data, tags, note, rate) VALUES "
                  "('a', 1, 69, 1, 0, '{\"k\":[1,2]}', '[\"x\"]', 'Grüße \"q\"', 2.5)");
    session.query("UPDATE wide SET flag = NULL, data = 'kein json' WHERE id = 'a'");
    session.query("DELETE FROM wide");
  });

  database->read([&](db::Session& session) {
    auto rows = session.query("SELECT type, new_row, old_row FROM _changes ORDER BY id");
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.text(0, 0), "INSERT");
    EXPECT_FALSE(rows.text(0, 2).has_value());
    auto inserted = boost::json::parse(*rows.text(0, 1)).as_object();
    EXPECT_EQ(inserted.size(), wide.columns.size());
    EXPECT_EQ(inserted.at("n69"), 69);
    EXPECT_TRUE(inserted.at("n5").is_null());
    EXPECT_EQ(inserted.at("flag"), true);
    EXPECT_EQ(inserted.at("off"), false);
    EXPECT_EQ(inserted.at("data"), boost::json::parse("{\"k\":[1,2]}"));
    EXPECT_EQ(inserted.at("tags"), boost::json::parse("[\"x\"]"));
    EXPECT_EQ(inserted.at("note"), "Grüße \"q\"");
    EXPECT_EQ(inserted.at("rate"), 2.5);

    auto updated = boost::json::parse(*rows.text(1, 1)).as_object();
    EXPECT_TRUE(updated.at("flag").is_null());
    EXPECT_EQ(updated.at("data"), "kein json");  // stored text that is not JSON stays text
    EXPECT_EQ(boost::json::parse(*rows.text(1, 2)).as_object().at("flag"), true);
    EXPECT_EQ(rows.text(2, 0), "DELETE");
    EXPECT_FALSE(rows.text(2, 1).has_value());
  });
}

}  // namespace brixel::feed
