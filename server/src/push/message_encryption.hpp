#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Message encryption for Web Push (RFC 8291): one aes128gcm record (RFC 8188) keyed by an
// ECDH agreement between a fresh sender key and the subscriber's key, mixed with the
// subscriber's authentication secret.
namespace brixel::push {

inline constexpr std::size_t RECORD_SIZE = 4096;
// What one message carries: the record minus its header (salt, size, key id of 65 bytes),
// the tag and the delimiter.
inline constexpr std::size_t MAX_PAYLOAD_BYTES = RECORD_SIZE - (16 + 4 + 1 + 65) - 16 - 1;

// A subscription's keys as the browser hands them over (base64url); nothing when they are
// no P-256 point and 16-byte secret.
struct SubscriberKeys {
  std::string public_key;   // 65 bytes
  std::string auth_secret;  // 16 bytes
};
std::optional<SubscriberKeys> read_subscriber_keys(std::string_view p256dh, std::string_view auth);

// The request body of a push message; a fresh sender key and salt each time.
std::string encrypt_message(std::string_view plaintext, const SubscriberKeys& to);
// The same with a given sender key (32-byte scalar) and salt (16 bytes).
std::string encrypt_message(std::string_view plaintext, const SubscriberKeys& to, std::string_view sender_private,
                            std::string_view salt);

}  // namespace brixel::push
