/*
 * Checks the migration runner and schema catalog from the outside. Applying a catalog twice
 * records each migration once, and a database stamped with a newer version than the catalog knows
 * is refused. Constraint names and generated DDL are pinned for both SQL engines. A database built
 * by an older prefix of the migrations must come out of a full migration with a single
 * system-default project per existing organization.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "product/area.hpp"
#include "schema/schema.hpp"

namespace brixel::schema {

namespace {

// Adds the process id to the file name so concurrent test processes never share a file. Removing
// any leftover file first means every test migrates an empty database.
std::unique_ptr<db::Database> temporary_database(const std::string& name) {
  auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  // The callback maps a table and its column list to a constraint name through unique_name, the
  // same function the expectations below rely on.
  return db::open_sqlite(path.string(), [](const std::string& table, const std::vector<std::string>& columns) {
    return unique_name(table, columns);
  });
}

}  // namespace

TEST(Migrations, ApplyOnceAndRefuseNewerDatabase) {
  Catalog catalog(product::migrations());
  auto database = temporary_database("brixel-migrate-");
  migrate(*database, catalog);
  // The second call must find every version already recorded and change nothing, or the count
  // below would exceed the catalog size.
  migrate(*database, catalog);  // idempotent
  database->write([&](db::Session& session) {
    auto count = session.query("SELECT COUNT(*) FROM schema_migrations").integer(0, 0);
    // Every migration once; versions need not be contiguous while areas take numbers in parallel.
    EXPECT_EQ(count, static_cast<std::int64_t>(catalog.migrations().size()));
    // Stamps a version one past the catalog's latest, so the database now looks as if a newer
    // catalog had migrated it.
    session.query("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, 'future', 'x')",
                  {static_cast<std::int64_t>(catalog.latest_version() + 1)});
  });
  // Refusal is required here; silently running against a schema the catalog does not describe is
  // what this guards against.
  EXPECT_THROW(migrate(*database, catalog), std::runtime_error);
}

TEST(Migrations, ConstraintNamesMatchBothEngines) {
  Catalog catalog(product::migrations());
  // A single-column primary key takes the table name with a "_pkey" suffix.
  EXPECT_EQ(catalog.constraint_name("time_entries", {"id"}), "time_entries_pkey");
  // The expected name does not follow the argument order, so callers may pass columns in any order
  // and still get this one name.
  EXPECT_EQ(catalog.constraint_name("month_closures", {"year", "organization_id", "month", "user_id"}),
            "month_closures_organization_id_user_id_year_month_key");
  // Renders the first step of the first migration for postgres; its first statement must fill
  // generated ids through gen_random_uuid().
  auto statements = ddl(*catalog.migrations().front().steps.begin(), db::Dialect::postgres);
  EXPECT_NE(statements.front().find("gen_random_uuid()"), std::string::npos);
}

TEST(Migrations, OrganisationsBeforeTheProjectStoreGetTheirGeneralProject) {
  std::vector<Migration> before;
  for (const auto& migration : product::migrations())
    if (migration.version < 5) before.push_back(migration);
  auto database = temporary_database("brixel-migrate-general-");
  migrate(*database, Catalog(before));
  database->write([](db::Session& session) {
    session.query(
        "INSERT INTO organizations (id, name, invite_code, created_at) VALUES ('o1', 'A', 'AAAAAA', 'x'), "
        "('o2', 'B', 'BBBBBB', 'x')");
  });
  Catalog catalog(product::migrations());
  migrate(*database, catalog);
  // Running the full catalog twice plus COUNT(*) == 1 per group proves the backfill adds one
  // default project per organization and never a second.
  migrate(*database, catalog);
  database->write([](db::Session& session) {
    auto rows = session.query(
        "SELECT organization_id, name, status, COUNT(*) FROM projects WHERE is_system_default GROUP BY "
        "organization_id, name, status ORDER BY organization_id");
    ASSERT_EQ(rows.rows.size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
      EXPECT_EQ(rows.text(r, 0), r == 0 ? "o1" : "o2");
      EXPECT_EQ(rows.text(r, 1), "Allgemein");
      EXPECT_EQ(rows.text(r, 2), "aktiv");
      EXPECT_EQ(rows.integer(r, 3), 1);
    }
  });
}

TEST(Migrations, PartialUniqueIndexesOnBothEngines) {
  // The partial unique rule below means one row with main set per owner; rows where main is false
  // are outside the index.
  Table table{"things", {col("id", Type::uuid).required(), col("owner", Type::uuid), col("main", Type::boolean)}};
  table.partial_uniques = {{{"owner"}, "main"}};
  // Both engines must emit identical index text, so the WHERE clause is passed through unchanged.
  for (auto dialect : {db::Dialect::sqlite, db::Dialect::postgres})
    EXPECT_EQ(ddl(table, dialect).back(), "CREATE UNIQUE INDEX \"things_owner_key\" ON \"things\" (\"owner\") WHERE main");
  // The catalog must name the partial index exactly as the DDL does, so errors against it can be
  // matched back to the constraint.
  EXPECT_EQ(Catalog({{1, "things", {table}}}).constraint_name("things", {"owner"}), "things_owner_key");
}

}  // namespace brixel::schema
