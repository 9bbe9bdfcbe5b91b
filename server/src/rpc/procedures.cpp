#include "rpc/procedures.hpp"

#include "rpc/accounts.hpp"
#include "rpc/members.hpp"
#include "storage/procedures.hpp"

namespace brixel::rpc {

void register_procedures(Registry& registry) {
  register_account_procedures(registry);
  register_member_procedures(registry);
  storage::register_procedures(registry);
}

}  // namespace brixel::rpc
