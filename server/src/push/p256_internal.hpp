#pragma once
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

// P-256 keys through OpenSSL, as Web Push uses them: private scalars of 32 bytes and public
// keys as uncompressed points of 65 bytes. Private to push/.
namespace brixel::push::p256 {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

inline constexpr std::size_t PRIVATE_BYTES = 32;
inline constexpr std::size_t PUBLIC_BYTES = 65;

Key generate();
// Null when `scalar` is no valid private key.
Key from_private(std::string_view scalar);
// Null when `point` is no uncompressed point of the curve.
Key from_public(std::string_view point);
std::string public_point(EVP_PKEY* key);
std::string private_scalar(EVP_PKEY* key);
std::string shared_secret(EVP_PKEY* own, EVP_PKEY* peer);
// ES256: the signature as r || s, 32 bytes each.
std::string sign_sha256(EVP_PKEY* key, std::string_view message);

}  // namespace brixel::push::p256
