#pragma once
#include <string>
#include <string_view>

namespace brixel::auth {

// argon2id (libsodium, interactive limits) in its self-describing text form.
std::string hash_password(std::string_view password);
bool verify_password(std::string_view password, const std::string& stored);
// Spends the time of one verification, so unknown addresses answer as slowly as known ones.
void verify_dummy_password(std::string_view password);

}  // namespace brixel::auth
