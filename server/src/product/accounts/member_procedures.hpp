#pragma once
#include "rpc/registry.hpp"

namespace brixel::product::accounts {

// set_member_role, remove_member_from_org, sitzungen_beenden, transfer_ownership, rotate_invite_code.
void register_member_procedures(rpc::Registry& registry);

}  // namespace brixel::product::accounts
