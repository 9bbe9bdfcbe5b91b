#pragma once
#include "product/area.hpp"

// The organisation's activity log: entries anyone of the business writes and everyone of it
// reads; who wrote them, when and about which project is the server's to say.
namespace brixel::product::activity {

Area area();

schema::Migration activity_log();
void add_policies(api::PolicySet& all);

}  // namespace brixel::product::activity
