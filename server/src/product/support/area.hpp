#pragma once
#include "product/area.hpp"

// Questions to the operator of the service and their answers; each person reads only their own.
namespace brixel::product::support {

Area area();

schema::Migration support_tickets();
void register_procedures(rpc::Registry& registry);

}  // namespace brixel::product::support
