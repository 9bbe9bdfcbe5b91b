/*
 * Checks that check_resources accepts the product policies and throws logic_error for a writable
 * policy over a two-column-key table and for a policy naming an unknown table.
 */
#include <gtest/gtest.h>

#include "product/area.hpp"
#include "rest/resource.hpp"

namespace brixel::rest {

// Writes address rows by a one-column key: a policy that writes any other table never starts.
TEST(Resources, WritablePoliciesNeedOneColumnKeys) {
  EXPECT_NO_THROW(check_resources(product::policies(), schema::Catalog(product::migrations())));

  schema::Table pairs{"pairs", {schema::col("a", schema::Type::uuid), schema::col("b", schema::Type::uuid)}};
  pairs.primary_key = {"a", "b"};
  schema::Catalog catalog({{1, "pairs", {pairs}}});
  api::Policy policy;
  policy.name = policy.source_table = "pairs";
  policy.select = "true";
  api::PolicySet writable;
  writable.add(policy);
  // A two-column primary key cannot address one row, so a writable policy over it is refused.
  EXPECT_THROW(check_resources(writable, catalog), std::logic_error);
  policy.writable = false;
  api::PolicySet read_only;
  read_only.add(policy);
  EXPECT_NO_THROW(check_resources(read_only, catalog));
  policy.source_table = "missing";
  api::PolicySet unknown;
  unknown.add(policy);
  // A source table absent from the catalog is refused even when the policy is read-only.
  EXPECT_THROW(check_resources(unknown, catalog), std::logic_error);
}

}  // namespace brixel::rest
