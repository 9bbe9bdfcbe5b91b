#pragma once
#include "rpc/registry.hpp"

namespace brixel::storage {

// `adjust_org_storage`: kept for the app's calls; the server counts stored bytes itself.
void register_procedures(rpc::Registry& registry);

}  // namespace brixel::storage
