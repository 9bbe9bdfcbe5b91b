#pragma once

// Makes minisign key files and signatures in the tests, with a key pair
// generated on the spot.

#include "update/minisign.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brixel::host::testing {

struct KeyPair {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_key{};

  static KeyPair generate() {
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    KeyPair pair;
    randombytes_buf(pair.key_id.data(), pair.key_id.size());
    crypto_sign_keypair(pair.public_key.data(), pair.secret_key.data());
    return pair;
  }

  // The public-key file as kept in the updater settings: Base64 of the file's text.
  std::string public_key_setting() const {
    std::vector<std::uint8_t> line{'E', 'd'};
    line.insert(line.end(), key_id.begin(), key_id.end());
    line.insert(line.end(), public_key.begin(), public_key.end());
    std::string file = "untrusted comment: minisign public key " + hex_id() + "\n" +
                       minisign::base64_encode(line) + "\n";
    return minisign::base64_encode({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  }

  // A signature file (Base64 of its text, as in the manifest).
  std::string sign(const std::vector<std::uint8_t>& data, bool prehashed = true,
                   const std::string& trusted_comment = "timestamp:1700000000\tfile:brixel") const {
    std::array<std::uint8_t, 64> signature{};
    if (prehashed) {
      std::array<std::uint8_t, 64> digest{};
      crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
      crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(), secret_key.data());
    } else {
      crypto_sign_detached(signature.data(), nullptr, data.data(), data.size(), secret_key.data());
    }
    std::vector<std::uint8_t> global_message(signature.begin(), signature.end());
    global_message.insert(global_message.end(), trusted_comment.begin(), trusted_comment.end());
    std::array<std::uint8_t, 64> global{};
    crypto_sign_detached(global.data(), nullptr, global_message.data(), global_message.size(), secret_key.data());

    std::vector<std::uint8_t> line{'E', static_cast<std::uint8_t>(prehashed ? 'D' : 'd')};
    line.insert(line.end(), key_id.begin(), key_id.end());
    line.insert(line.end(), signature.begin(), signature.end());
    std::string file = "untrusted comment: signature from minisign secret key\n" + minisign::base64_encode(line) +
                       "\ntrusted comment: " + trusted_comment + "\n" + minisign::base64_encode(global) + "\n";
    return minisign::base64_encode({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  }

  std::string hex_id() const {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (auto it = key_id.rbegin(); it != key_id.rend(); ++it) {
      out += digits[*it >> 4];
      out += digits[*it & 15];
    }
    return out;
  }
};

}  // namespace brixel::host::testing
