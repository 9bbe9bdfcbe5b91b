/*
 * Holds the server's VAPID key pair and signs the per-message token. The private scalar is loaded
 * from the environment or a data file and turned into a P-256 key, and its public point is kept in
 * base64url. authorization signs a JWT whose audience is the push endpoint's origin.
 */
#include "push/vapid.hpp"

#include <boost/json.hpp>
#include <boost/url/parse.hpp>
#include <stdexcept>

#include "push/p256_internal.hpp"
#include "util/crypto.hpp"
#include "util/secrets.hpp"

namespace brixel::push {

// Keeps the OpenSSL key type out of the header; Vapid reaches the key only through key_.
struct Vapid::Key {
  p256::Key key;
};

namespace {

// 12 hours, below the 24-hour limit RFC 8292 sets for exp.
constexpr long long TOKEN_SECONDS = 12 * 3600;

std::string encode_json(const boost::json::object& object) {
  return crypto::base64url_encode(boost::json::serialize(object));
}

}  // namespace

std::string new_vapid_private_key() {
  p256::Key key = p256::generate();
  return crypto::base64url_encode(p256::private_scalar(key.get()));
}

Vapid Vapid::load_or_create(const std::filesystem::path& data_dir) {
  return Vapid(secrets::load_or_create(data_dir, "vapid_private_key", "BRIXEL_VAPID_PRIVATE_KEY", new_vapid_private_key));
}

Vapid::Vapid(std::string_view private_key_base64url) {
  std::string scalar;
  p256::Key key;
  // A string that does not decode leaves key null, so it fails the same way as a bad scalar.
  if (crypto::base64url_decode(private_key_base64url, scalar)) key = p256::from_private(scalar);
  if (!key) throw std::runtime_error("vapid_private_key ist kein P-256-Schlüssel");
  public_key_ = crypto::base64url_encode(p256::public_point(key.get()));
  key_ = std::make_unique<Key>(Key{std::move(key)});
}

Vapid::~Vapid() = default;
Vapid::Vapid(Vapid&&) noexcept = default;

std::string Vapid::authorization(std::string_view endpoint, std::string_view subject, long long now_seconds) const {
  boost::json::object header{{"typ", "JWT"}, {"alg", "ES256"}};
  // exp is absolute: now_seconds 1000 gives 44200.
  boost::json::object claims{
      {"aud", origin_of(endpoint)}, {"exp", now_seconds + TOKEN_SECONDS}, {"sub", std::string(subject)}};
  std::string signing_input = encode_json(header) + "." + encode_json(claims);
  std::string signature = p256::sign_sha256(key_->key.get(), signing_input);
  // k is the same public key the browser received as applicationServerKey, so the service can
  // check the signature against it.
  return "vapid t=" + signing_input + "." + crypto::base64url_encode(signature) + ", k=" + public_key_;
}

std::string origin_of(std::string_view url) {
  auto parsed = boost::urls::parse_absolute_uri(url);
  // An unparseable address gives an empty origin, and so an empty audience.
  if (!parsed) return {};
  std::string origin = std::string(parsed->scheme()) + "://" + std::string(parsed->encoded_host());
  // The scheme's own port is no part of the origin.
  if (parsed->has_port() && !(parsed->scheme() == "https" && parsed->port() == "443"))
    origin += ":" + std::string(parsed->port());
  return origin;
}

}  // namespace brixel::push
