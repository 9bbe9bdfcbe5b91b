#include "auth/jwt.hpp"

#include "util/crypto.hpp"

namespace brixel::auth {

std::string sign_token(const boost::json::object& claims, const std::string& secret) {
  std::string head = crypto::base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
  std::string body = crypto::base64url_encode(boost::json::serialize(claims));
  std::string signing_input = head + "." + body;
  return signing_input + "." + crypto::base64url_encode(crypto::hmac_sha256(secret, signing_input));
}

std::optional<boost::json::object> verify_token(std::string_view token, const std::string& secret,
                                                long long now_seconds) {
  auto first = token.find('.');
  auto second = token.find('.', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  std::string_view signing_input = token.substr(0, second);
  std::string signature;
  if (!crypto::base64url_decode(token.substr(second + 1), signature)) return std::nullopt;
  if (!crypto::constant_time_equal(signature, crypto::hmac_sha256(secret, signing_input)))
    return std::nullopt;
  std::string header, payload;
  if (!crypto::base64url_decode(token.substr(0, first), header) ||
      !crypto::base64url_decode(token.substr(first + 1, second - first - 1), payload))
    return std::nullopt;
  boost::system::error_code error;
  auto head = boost::json::parse(header, error);
  if (error || !head.is_object() || head.as_object().if_contains("alg") == nullptr ||
      head.as_object().at("alg") != "HS256")
    return std::nullopt;
  auto claims = boost::json::parse(payload, error);
  if (error || !claims.is_object()) return std::nullopt;
  auto* exp = claims.as_object().if_contains("exp");
  if (!exp || !exp->is_number()) return std::nullopt;
  if (exp->to_number<double>() <= static_cast<double>(now_seconds)) return std::nullopt;
  return claims.as_object();
}

}  // namespace brixel::auth
