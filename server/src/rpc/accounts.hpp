#pragma once
#include "rpc/registry.hpp"

namespace brixel::rpc {

// create_org_for_admin, join_org_as_member, validate_invite_code, passwort_staerke_melden.
void register_account_procedures(Registry& registry);

}  // namespace brixel::rpc
