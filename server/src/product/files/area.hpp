#pragma once
#include "product/area.hpp"

// Stored files: the per-organisation byte counter and its procedure.
namespace brixel::product::files {

Area area();

schema::Migration changes_and_storage();
// `adjust_org_storage`: kept for the app's calls; the server counts stored bytes itself.
void register_procedures(rpc::Registry& registry);

}  // namespace brixel::product::files
