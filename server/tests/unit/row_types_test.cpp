/*
 * Tests the generator that prints one TypeScript row type per API name. A helper builds a
 * one-table module around a single column and cuts that column's printed property out of the
 * output. A case table uses it to check how each column type, required flag and mask becomes a
 * TypeScript type. A second test runs the generator over the product's full catalog and policies.
 * It checks that the rows hold exactly the policy names in sorted order, that each is tied to its
 * policy's source table, and that tables without a policy print nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "api/policy.hpp"
#include "product/area.hpp"
#include "codegen/row_types.hpp"

namespace brixel::codegen {

namespace {

using schema::col;
using schema::Type;

// The printed property of one column of a one-table module.
std::string property(schema::Column column, bool masked = false) {
  schema::Table table{"things", {column}};
  // The API name equals the table name and no column is masked unless asked for, so the output
  // depends only on the column.
  ApiRows rows{"things", &table, {}};
  if (masked) rows.masked.insert(column.name);
  std::string text = typescript_rows({rows});
  // The four-space indent and the colon find the property line rather than the row header, which
  // is indented two spaces; "(missing)" keeps a failed lookup readable in the EXPECT_EQ message.
  auto start = text.find("    " + column.name + ":");
  if (start == std::string::npos) return "(missing)";
  // Skipping the indent makes the result start at the column name and run to the end of its line,
  // e.g. "id: string;".
  start += 4;
  return text.substr(start, text.find('\n', start) - start);
}

}  // namespace

TEST(RowTypes, ColumnTypes) {
  struct Case {
    schema::Column column;
    bool masked;
    const char* expected;
  };
  const Case cases[] = {
      {col("id", Type::uuid).required(), false, "id: string;"},
      {col("owner_id", Type::uuid), false, "owner_id: string | null;"},
      {col("name", Type::text).required().def("''"), false, "name: string;"},
      {col("birthday", Type::date), false, "birthday: string | null;"},
      {col("created_at", Type::timestamptz).required().now(), false, "created_at: string;"},
      {col("pause_min", Type::integer).required().def("0"), false, "pause_min: number;"},
      {col("daily_hours", Type::number).def("8"), false, "daily_hours: number | null;"},
      {col("is_superadmin", Type::boolean).required(), false, "is_superadmin: boolean;"},
      {col("work_days", Type::json), false, "work_days: Json;"},
      {col("amr", Type::json).required(), false, "amr: Json;"},
      {col("trades", Type::text_array), false, "trades: string[] | null;"},
      {col("trades", Type::text_array).required(), false, "trades: string[];"},
      // A masked column reads as null for some callers, whatever the table allows.
      {col("hourly_rate", Type::number).required(), true, "hourly_rate: number | null;"},
      {col("is_superadmin", Type::boolean).required(), true, "is_superadmin: boolean | null;"},
  };
  // The column name labels each failure, since trades and is_superadmin each appear in two cases.
  for (const auto& c : cases) EXPECT_EQ(property(c.column, c.masked), c.expected) << c.column.name;
}

TEST(RowTypes, EveryApiNameOnceWithItsSourceColumns) {
  schema::Catalog catalog(product::migrations());
  const api::PolicySet all = product::policies();
  auto rows = api_rows(catalog, all);
  std::string text = typescript_rows(rows);

  std::vector<std::string> names;
  for (const auto& entry : rows) names.push_back(entry.name);
  std::vector<std::string> policies;
  for (const api::Policy& policy : all.all()) policies.push_back(policy.name);
  // Only the policy names are sorted, so the rows must already come out in sorted name order for
  // the vectors to match, and a duplicated row would break the equality.
  std::sort(policies.begin(), policies.end());
  EXPECT_EQ(names, policies);

  for (const auto& entry : rows) {
    const api::Policy* policy = all.find(entry.name);
    ASSERT_NE(policy, nullptr) << entry.name;
    EXPECT_EQ(entry.table, catalog.table(policy->source_table)) << entry.name;
    EXPECT_NE(text.find("  " + entry.name + ": {\n"), std::string::npos) << entry.name;
  }
  // Tables without a policy stay out, and so do their columns.
  EXPECT_EQ(text.find("auth_users"), std::string::npos);
  // Searching for a column name as well as a table name shows that the columns of unexposed tables
  // are left out, not just their headers.
  EXPECT_EQ(text.find("encrypted_password"), std::string::npos);
  EXPECT_EQ(text.find("  _changes: {"), std::string::npos);
}

}  // namespace brixel::codegen
