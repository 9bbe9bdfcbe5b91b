/*
 * Builds a Web Push request body. encrypt_with agrees an ECDH secret between a sender key and the
 * subscriber's point, then runs it through HKDF with the subscriber's auth secret to get the
 * content key and nonce. It encrypts one record with AES-128-GCM and puts the aes128gcm header in
 * front. The first encrypt_message draws a fresh key and salt; the second takes both as input, so
 * it gives the same body for the same inputs. read_subscriber_keys turns the browser's base64url
 * strings into checked bytes beforehand.
 */
#include "push/message_encryption.hpp"

#include <openssl/evp.h>

#include <stdexcept>

#include "push/p256_internal.hpp"
#include "util/crypto.hpp"

namespace brixel::push {

namespace {

std::string decode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::string out;
  return crypto::base64url_decode(text, out) ? out : std::string();
}

// HKDF-SHA-256 (RFC 5869) for outputs of at most one block.
std::string hkdf(std::string_view salt, std::string_view ikm, std::string_view info, std::size_t length) {
  std::string prk = crypto::hmac_sha256(salt, ikm);
  // With one block the output is T(1) = HMAC(PRK, info || 0x01), so length must be at most 32; the
  // callers ask for 32, 16 and 12.
  std::string block = crypto::hmac_sha256(prk, std::string(info) + '\x01');
  return block.substr(0, length);
}

std::string aes128gcm(std::string_view key, std::string_view nonce, std::string_view plaintext) {
  struct Free {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
  };
  std::unique_ptr<EVP_CIPHER_CTX, Free> context(EVP_CIPHER_CTX_new());
  auto u = [](std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  // GCM adds no padding, so the ciphertext is as long as the plaintext and the 16-byte tag fits
  // right behind it.
  std::string out(plaintext.size() + 16, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int written = 0, final_written = 0;
  // Any failing step throws. The tag is fetched only after Final and is written directly behind
  // the ciphertext.
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_EncryptInit_ex(context.get(), nullptr, nullptr, u(key), u(nonce)) != 1 ||
      EVP_EncryptUpdate(context.get(), o, &written, u(plaintext), static_cast<int>(plaintext.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), o + written, &final_written) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, 16, o + written + final_written) != 1)
    throw std::runtime_error("AES-GCM failed");
  out.resize(static_cast<std::size_t>(written + final_written) + 16);
  return out;
}

// Four bytes, most significant first: 4096 gives 00 00 10 00.
std::string big_endian32(std::size_t n) {
  return {static_cast<char>(n >> 24 & 0xFF), static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 8 & 0xFF),
          static_cast<char>(n & 0xFF)};
}

std::string encrypt_with(std::string_view plaintext, const SubscriberKeys& to, EVP_PKEY* sender,
                         std::string_view salt) {
  p256::Key subscriber = p256::from_public(to.public_key);
  if (!subscriber) throw std::runtime_error("subscriber key is no P-256 point");
  std::string sender_public = p256::public_point(sender);
  std::string secret = p256::shared_secret(sender, subscriber.get());
  // The subscriber's key comes before the sender's. Swapping them would give a different key from
  // the one the browser derives.
  std::string key_info = std::string("WebPush: info") + '\0' + to.public_key + sender_public;
  std::string ikm = hkdf(to.auth_secret, secret, key_info, 32);
  std::string cek = hkdf(salt, ikm, std::string("Content-Encoding: aes128gcm") + '\0', 16);
  std::string nonce = hkdf(salt, ikm, std::string("Content-Encoding: nonce") + '\0', 12);
  // One record, the last: the plaintext and its delimiter, no padding.
  std::string record = aes128gcm(cek, nonce, std::string(plaintext) + '\x02');
  // The header is the 16-byte salt, the record size, the key id length (65) and the sender's
  // public point as key id; the record follows it.
  return std::string(salt) + big_endian32(RECORD_SIZE) + static_cast<char>(sender_public.size()) + sender_public +
         record;
}

}  // namespace

std::optional<SubscriberKeys> read_subscriber_keys(std::string_view p256dh, std::string_view auth) {
  SubscriberKeys keys{decode(p256dh), decode(auth)};
  // from_public also rejects a point off the curve, so any key set returned here can be used by
  // encrypt_message.
  if (keys.auth_secret.size() != 16 || !p256::from_public(keys.public_key)) return std::nullopt;
  return keys;
}

std::string encrypt_message(std::string_view plaintext, const SubscriberKeys& to) {
  p256::Key sender = p256::generate();
  return encrypt_with(plaintext, to, sender.get(), crypto::random_bytes(16));
}

std::string encrypt_message(std::string_view plaintext, const SubscriberKeys& to, std::string_view sender_private,
                            std::string_view salt) {
  p256::Key sender = p256::from_private(sender_private);
  // Checked here because this overload takes its key and salt from outside; the other one makes
  // them with generate and random_bytes(16).
  if (!sender || salt.size() != 16) throw std::runtime_error("bad sender key or salt");
  return encrypt_with(plaintext, to, sender.get(), salt);
}

}  // namespace brixel::push
