#include "update/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace brixel::host::minisign {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

void init_sodium() {
  if (sodium_init() < 0) throw Error("libsodium could not be initialised");
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  return s;
}

std::vector<std::uint8_t> base64_decode(std::string_view text) {
  init_sodium();
  text = trim(text);
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    throw Error("invalid Base64");
  }
  out.resize(length);
  return out;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = trim(text.substr(0, end));
    if (!line.empty()) out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// The file's text: either given directly or Base64 of it.
std::string file_text(std::string_view text) {
  text = trim(text);
  if (text.starts_with(kUntrusted)) return std::string(text);
  auto bytes = base64_decode(text);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

PublicKey parse_public_key(std::string_view text) {
  text = trim(text);
  std::string key_line;
  if (text.size() == 56 && !text.starts_with(kUntrusted)) {
    key_line = std::string(text);
  } else {
    std::string file = file_text(text);
    auto parts = lines(file);
    if (parts.size() != 2 || !parts[0].starts_with(kUntrusted)) throw Error("malformed public key");
    key_line = std::string(parts[1]);
  }
  auto bytes = base64_decode(key_line);
  if (bytes.size() != 42 || bytes[0] != 'E' || bytes[1] != 'd') throw Error("malformed public key");
  PublicKey key;
  std::copy_n(bytes.begin() + 2, 8, key.key_id.begin());
  std::copy_n(bytes.begin() + 10, 32, key.key.begin());
  return key;
}

Signature parse_signature(std::string_view text) {
  std::string file = file_text(text);
  auto parts = lines(file);
  if (parts.size() != 4 || !parts[0].starts_with(kUntrusted) || !parts[2].starts_with(kTrusted)) {
    throw Error("malformed signature");
  }
  auto bytes = base64_decode(parts[1]);
  if (bytes.size() != 74 || bytes[0] != 'E' || (bytes[1] != 'd' && bytes[1] != 'D')) {
    throw Error("malformed signature");
  }
  auto global = base64_decode(parts[3]);
  if (global.size() != 64) throw Error("malformed signature");
  Signature s;
  s.prehashed = bytes[1] == 'D';
  std::copy_n(bytes.begin() + 2, 8, s.key_id.begin());
  std::copy_n(bytes.begin() + 10, 64, s.signature.begin());
  s.trusted_comment = std::string(parts[2].substr(kTrusted.size()));
  std::copy(global.begin(), global.end(), s.global_signature.begin());
  return s;
}

void verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data) {
  init_sodium();
  if (key.key_id != signature.key_id) throw Error("the signature was made with another key");
  int result;
  if (signature.prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    result = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(), key.key.data());
  } else {
    result = crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(), key.key.data());
  }
  if (result != 0) throw Error("signature verification failed");

  std::vector<std::uint8_t> signed_comment(signature.signature.begin(), signature.signature.end());
  signed_comment.insert(signed_comment.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), signed_comment.data(), signed_comment.size(),
                                  key.key.data()) != 0) {
    throw Error("trusted comment verification failed");
  }
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  init_sodium();
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

}  // namespace brixel::host::minisign
