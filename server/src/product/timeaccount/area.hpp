#pragma once
#include "product/area.hpp"

// Hour accounts: closing and reopening months, balance corrections and the fresh-start reset.
namespace brixel::product::timeaccount {

Area area();

schema::Migration accounts_and_resets();
void add_policies(api::PolicySet& all);
void register_procedures(rpc::Registry& registry);

}  // namespace brixel::product::timeaccount
