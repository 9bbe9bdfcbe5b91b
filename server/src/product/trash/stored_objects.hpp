#pragma once
#include <string_view>

#include "db/database.hpp"
#include "rpc/registry.hpp"
#include "storage/object_store.hpp"

// Stored objects that go with rows removed for good: noted in the removing transaction,
// removed from the store after it committed (a procedure may run twice and may not touch the
// store itself), the organisation's byte counter following.
namespace brixel::product::trash {

// Notes the project photos of the projects among `where` (over projects, no alias) for removal.
void note_project_objects(rpc::Call& call, const std::string& where, const db::Params& params);

// After a committed procedure: removes the noted objects when `procedure` may have noted some.
void remove_noted_objects(std::string_view procedure, db::Database& database, storage::ObjectStore& store);

}  // namespace brixel::product::trash
