/*
 * Wraps the OpenSSL 3 key API for P-256. Keys are built from parameter lists through from_params:
 * either a full key pair from a 32-byte scalar, or a public key from a 65-byte uncompressed point.
 * These keys are then used for ECDH, public point export and ES256 signing. The from_ functions
 * return a null Key on bad input, while generate and the operations on an existing key throw
 * runtime_error. Temporary OpenSSL objects are held in Owned so each return path frees them.
 */
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/param_build.h>

#include <stdexcept>

#include "push/p256_internal.hpp"

namespace brixel::push::p256 {

namespace {

const char* const CURVE = "prime256v1";

// Frees the held OpenSSL pointer with Free at scope exit when it is non-null.
template <typename T, void (*Free)(T*)>
struct Owned {
  T* p = nullptr;
  ~Owned() {
    if (p) Free(p);
  }
};

[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string("P-256: ") + what); }

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

Key from_params(OSSL_PARAM_BLD* builder, int selection) {
  // The builder is only read; the caller still owns and frees it. `selection` says whether the
  // params form a key pair or only a public key.
  Owned<OSSL_PARAM, OSSL_PARAM_free> params{OSSL_PARAM_BLD_to_param(builder)};
  Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context{EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr)};
  EVP_PKEY* key = nullptr;
  if (!params.p || !context.p || EVP_PKEY_fromdata_init(context.p) != 1 ||
      EVP_PKEY_fromdata(context.p, &key, selection, params.p) != 1)
    return Key();
  return Key(key);
}

}  // namespace

Key generate() {
  Key key(EVP_EC_gen(CURVE));
  if (!key) fail("key generation failed");
  return key;
}

Key from_private(std::string_view scalar) {
  // The scalar must be exactly 32 bytes and lie in 1..n-1, where n is the group order; 0 or a
  // value at or above n is refused.
  if (scalar.size() != PRIVATE_BYTES) return Key();
  Owned<EC_GROUP, EC_GROUP_free> group{EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1)};
  Owned<BIGNUM, BN_clear_free> d{BN_bin2bn(bytes(scalar), static_cast<int>(scalar.size()), nullptr)};
  if (!group.p || !d.p || BN_is_zero(d.p) || BN_cmp(d.p, EC_GROUP_get0_order(group.p)) >= 0) return Key();
  Owned<EC_POINT, EC_POINT_free> point{EC_POINT_new(group.p)};
  unsigned char encoded[PUBLIC_BYTES];
  // The public point d·G is computed and stored with the scalar, so public_point also works on a
  // key from here, as encrypt_with needs for a given sender key.
  if (!point.p || EC_POINT_mul(group.p, point.p, d.p, nullptr, nullptr, nullptr) != 1 ||
      EC_POINT_point2oct(group.p, point.p, POINT_CONVERSION_UNCOMPRESSED, encoded, sizeof encoded, nullptr) !=
          PUBLIC_BYTES)
    return Key();
  Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> builder{OSSL_PARAM_BLD_new()};
  if (!builder.p || !OSSL_PARAM_BLD_push_utf8_string(builder.p, OSSL_PKEY_PARAM_GROUP_NAME, CURVE, 0) ||
      !OSSL_PARAM_BLD_push_BN(builder.p, OSSL_PKEY_PARAM_PRIV_KEY, d.p) ||
      !OSSL_PARAM_BLD_push_octet_string(builder.p, OSSL_PKEY_PARAM_PUB_KEY, encoded, sizeof encoded))
    return Key();
  return from_params(builder.p, EVP_PKEY_KEYPAIR);
}

Key from_public(std::string_view point) {
  // 0x04 is the uncompressed point prefix; compressed and other forms are refused.
  if (point.size() != PUBLIC_BYTES || point[0] != 0x04) return Key();
  Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> builder{OSSL_PARAM_BLD_new()};
  if (!builder.p || !OSSL_PARAM_BLD_push_utf8_string(builder.p, OSSL_PKEY_PARAM_GROUP_NAME, CURVE, 0) ||
      !OSSL_PARAM_BLD_push_octet_string(builder.p, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()))
    return Key();
  Key key = from_params(builder.p, EVP_PKEY_PUBLIC_KEY);
  if (!key) return key;
  // The point must lie on the curve, or the shared secret would leak bits of our key.
  Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> check{EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr)};
  // A failed curve check gives a null Key, just like malformed input.
  if (!check.p || EVP_PKEY_public_check(check.p) != 1) return Key();
  return key;
}

std::string public_point(EVP_PKEY* key) {
  std::string out(PUBLIC_BYTES, '\0');
  std::size_t length = 0;
  // Exactly 65 bytes must come back; any other length is treated as a missing key.
  if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, reinterpret_cast<unsigned char*>(out.data()),
                                      out.size(), &length) != 1 ||
      length != PUBLIC_BYTES)
    fail("no public key");
  return out;
}

std::string private_scalar(EVP_PKEY* key) {
  BIGNUM* raw = nullptr;
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &raw) != 1) fail("no private key");
  Owned<BIGNUM, BN_clear_free> d{raw};
  std::string out(PRIVATE_BYTES, '\0');
  // Left-pads with zeros, so a scalar whose top byte is 0 still yields 32 bytes. A negative result
  // means the value needs more than 32.
  if (BN_bn2binpad(d.p, reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(out.size())) < 0)
    fail("private key too long");
  return out;
}

std::string shared_secret(EVP_PKEY* own, EVP_PKEY* peer) {
  Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context{EVP_PKEY_CTX_new_from_pkey(nullptr, own, nullptr)};
  std::size_t length = 0;
  // The first derive call, with a null buffer, only reports the size. The second writes the secret
  // and may shorten length, hence the resize.
  if (!context.p || EVP_PKEY_derive_init(context.p) != 1 || EVP_PKEY_derive_set_peer(context.p, peer) != 1 ||
      EVP_PKEY_derive(context.p, nullptr, &length) != 1)
    fail("key agreement failed");
  std::string out(length, '\0');
  if (EVP_PKEY_derive(context.p, reinterpret_cast<unsigned char*>(out.data()), &length) != 1)
    fail("key agreement failed");
  out.resize(length);
  return out;
}

std::string sign_sha256(EVP_PKEY* key, std::string_view message) {
  Owned<EVP_MD_CTX, EVP_MD_CTX_free> context{EVP_MD_CTX_new()};
  std::size_t length = 0;
  if (!context.p || EVP_DigestSignInit(context.p, nullptr, EVP_sha256(), nullptr, key) != 1 ||
      EVP_DigestSign(context.p, nullptr, &length, bytes(message), message.size()) != 1)
    fail("signing failed");
  std::string der(length, '\0');
  if (EVP_DigestSign(context.p, reinterpret_cast<unsigned char*>(der.data()), &length, bytes(message),
                     message.size()) != 1)
    fail("signing failed");
  // OpenSSL returns a DER sequence of r and s, but JWS needs both as fixed 32-byte big-endian
  // integers, so the DER is parsed and re-encoded.
  const unsigned char* cursor = bytes(der);
  Owned<ECDSA_SIG, ECDSA_SIG_free> signature{d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(length))};
  if (!signature.p) fail("signing failed");
  std::string out(64, '\0');
  auto* raw = reinterpret_cast<unsigned char*>(out.data());
  // Returns 32 only when the value fits; a shorter r or s is zero-padded on the left.
  if (BN_bn2binpad(ECDSA_SIG_get0_r(signature.p), raw, 32) != 32 ||
      BN_bn2binpad(ECDSA_SIG_get0_s(signature.p), raw + 32, 32) != 32)
    fail("signing failed");
  return out;
}

}  // namespace brixel::push::p256
