#pragma once
#include "rpc/registry.hpp"

namespace brixel::rpc {

// Registers every procedure of the product.
void register_procedures(Registry& registry);

}  // namespace brixel::rpc
