#pragma once
#include <string>

#include "push/delivery.hpp"
#include "push/endpoint_rule.hpp"

namespace brixel::push {

// Posts an encrypted message to a push service, connecting only to the addresses `target`
// was checked with; no proxy, no redirect.
PostResult post_message(const std::string& url, const Endpoint& target, const std::string& authorization,
                        const std::string& body, const std::string& ca_file);

}  // namespace brixel::push
