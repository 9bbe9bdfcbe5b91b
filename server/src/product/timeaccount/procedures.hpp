#pragma once
#include "rpc/registry.hpp"

namespace brixel::product::timeaccount {

// Refuses callers who are not admins (or operators) of an organisation.
void require_admin(const rpc::Call& call);

void register_closure_procedures(rpc::Registry& registry);
void register_reset_procedures(rpc::Registry& registry);

}  // namespace brixel::product::timeaccount
