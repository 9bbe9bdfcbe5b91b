#pragma once
#include <boost/json.hpp>
#include <optional>
#include <string>

namespace brixel::auth {

// HS256 tokens signed with the server's secret.
std::string sign_token(const boost::json::object& claims, const std::string& secret);
// The claims when the signature is valid and `exp` lies after `now_seconds`.
std::optional<boost::json::object> verify_token(std::string_view token, const std::string& secret,
                                                long long now_seconds);

}  // namespace brixel::auth
