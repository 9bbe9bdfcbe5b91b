#pragma once
#include <string>
#include <string_view>

namespace brixel::crypto {

std::string random_bytes(std::size_t count);
// Uniform characters from `alphabet`, drawn from the system's secure source.
std::string random_text(std::size_t length, std::string_view alphabet);
std::string random_uuid();
std::string hmac_sha256(std::string_view key, std::string_view message);
std::string sha256_hex(std::string_view data);
std::string base64url_encode(std::string_view bytes);
bool base64url_decode(std::string_view text, std::string& out);
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace brixel::crypto
