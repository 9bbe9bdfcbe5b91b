#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Time-based one-time codes (RFC 6238: HMAC-SHA-1, 30-second steps, 6 digits).
namespace brixel::auth::totp {

// A new 160-bit seed in base32 (no padding), as authenticator apps take it.
std::string new_secret();
std::string code_at(std::string_view base32_secret, std::int64_t step);
std::int64_t step_of(std::int64_t unix_seconds);
// The step within one step of `now_step` whose code equals `code` and which lies after
// `last_used_step`; none when the code is wrong or was already used.
std::optional<std::int64_t> matching_step(std::string_view base32_secret, std::string_view code,
                                          std::int64_t now_step, std::optional<std::int64_t> last_used_step);
std::string otpauth_uri(std::string_view issuer, std::string_view account, std::string_view base32_secret);
// The URI as a QR code drawn in SVG (no '#' or '%', so it survives a data: address as is).
std::string qr_svg(const std::string& text);

}  // namespace brixel::auth::totp
