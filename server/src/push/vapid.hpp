#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The server's identity towards push services (RFC 8292): a P-256 key whose public half the
// browser receives when subscribing, and a signed token on every message.
namespace brixel::push {

class Vapid {
 public:
  // `BRIXEL_VAPID_PRIVATE_KEY` (the private scalar, base64url), so several processes share one
  // key; otherwise `<data_dir>/vapid_private_key`, created on first start, owner-only.
  static Vapid load_or_create(const std::filesystem::path& data_dir);
  // Throws for a text that is no P-256 private key.
  explicit Vapid(std::string_view private_key_base64url);
  ~Vapid();
  Vapid(Vapid&&) noexcept;

  // The uncompressed public point, base64url: the browser's `applicationServerKey`.
  const std::string& public_key() const { return public_key_; }
  // "vapid t=<ES256 JWT>, k=<public key>" for a message to `endpoint`, valid 12 hours from
  // `now_seconds`; `subject` is the operator's contact (mailto: or https: address).
  std::string authorization(std::string_view endpoint, std::string_view subject, long long now_seconds) const;

 private:
  struct Key;
  std::unique_ptr<Key> key_;
  std::string public_key_;
};

// A new private key as stored: the scalar, base64url.
std::string new_vapid_private_key();
// The origin of an address, the token's audience: "https://push.example.net:8443".
std::string origin_of(std::string_view url);

}  // namespace brixel::push
