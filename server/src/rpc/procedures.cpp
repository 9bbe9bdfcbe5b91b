#include "rpc/procedures.hpp"

namespace brixel::rpc {

void register_procedures(Registry& registry) { (void)registry; }

}  // namespace brixel::rpc
