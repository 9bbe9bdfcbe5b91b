#pragma once
#include "product/area.hpp"

// Organisations, people and membership: sign-up into a business, roles, removals.
namespace brixel::product::accounts {

Area area();

schema::Migration accounts_and_time();
schema::Migration auth();
schema::Migration member_removals();
// organizations, profiles, profiles_sichtbar.
void add_policies(api::PolicySet& all);

}  // namespace brixel::product::accounts
