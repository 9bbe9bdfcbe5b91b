#pragma once
#include "rpc/registry.hpp"

namespace brixel::product::accounts {

// create_org_for_admin, join_org_as_member, validate_invite_code, passwort_staerke_melden.
void register_account_procedures(rpc::Registry& registry);

// A random six-character invite code (cryptographic source) no organisation uses yet.
std::string free_invite_code(db::Session& session);

}  // namespace brixel::product::accounts
