#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brixel::host::minisign {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false;  // "ED": the signed message is BLAKE2b-512 of the file
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};  // over signature || trusted comment
};

// Accepts a public-key file's text, its Base64 (as kept in the updater settings)
// or the bare key line.
PublicKey parse_public_key(std::string_view text);

// Accepts a signature file's text or its Base64 (as published in the manifest).
Signature parse_signature(std::string_view text);

// Throws Error unless `data` carries a valid signature by `key`, including the
// trusted comment's signature.
void verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data);

std::string base64_encode(std::span<const std::uint8_t> bytes);

}  // namespace brixel::host::minisign
