#pragma once
#include <set>
#include <string>
#include <vector>

#include "api/policy.hpp"
#include "schema/schema.hpp"

// The app's row types, printed as TypeScript from the catalog and the API's policies,
// so a column cannot differ between server and app.
namespace brixel::codegen {

// One table or view of the data API.
struct ApiRows {
  std::string name;               // name in the API
  const schema::Table* table;     // the columns it sends
  std::set<std::string> masked;   // columns some callers read as null
};

// Every table and view a policy makes reachable, by name.
std::vector<ApiRows> api_rows(const schema::Catalog& catalog, const api::PolicySet& policies);

// A module exporting `Json`, `Rows` (API name -> row) and `Row<Name>`.
std::string typescript_rows(const std::vector<ApiRows>& rows);

}  // namespace brixel::codegen
