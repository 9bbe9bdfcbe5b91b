#include "api/error.hpp"
#include "product/files/area.hpp"
#include "rpc/params.hpp"

namespace brixel::product::files {

void register_procedures(rpc::Registry& registry) {
  // The counter moves with every upload and deletion (storage_service.cpp); a client-sent
  // delta would let anyone falsify it, so the call only checks its organisation and returns.
  registry.add("adjust_org_storage", {.anonymous = false, .run = [](rpc::Call& call) -> boost::json::value {
                 std::string organization = rpc::uuid_param(call, "p_org_id");
                 if (organization != call.caller.organization_id)
                   api::fail(403, "42501", "permission denied for function adjust_org_storage");
                 return nullptr;
               }});
}

}  // namespace brixel::product::files
