#pragma once
#include "product/area.hpp"

// The trash: deleted rows of every soft-deletable table are restored, deleted for good and
// purged after 30 days only through this area's procedures.
namespace brixel::product::trash {

Area area();

schema::Migration storage_removals();

// Soft-deletable tables (an update rule naming deleted_at): deleted_at is written through the
// table API only on rows not in the trash, so a row leaves the trash only through
// restore_trash_item. Applied to every area's policies.
void seal_soft_delete(api::Policy& policy);
// Every area's policies as the areas wrote them, without the rule above.
api::PolicySet area_policies();
// restore_trash_item, delete_trash_item, empty_trash, purge_all_expired_trash.
void register_procedures(rpc::Registry& registry);

}  // namespace brixel::product::trash
