#include <gtest/gtest.h>

#include "api/caller.hpp"
#include "api/error.hpp"
#include "auth/jwt.hpp"

// A token that was accepted once is remembered, but never beyond what checking it again allows.
namespace brixel::api {

namespace {

constexpr long long issued = 1'900'000'000;
const Keys keys{"first-secret-for-tests-0123456789abcdef", "publishable"};

std::string token_for(const std::string& user, long long expires, const std::string& secret = keys.jwt_secret) {
  boost::json::object claims{{"sub", user}, {"role", "authenticated"}, {"aal", "aal1"}, {"exp", expires}};
  return auth::sign_token(claims, secret);
}

// The user id the server reads from `token` at `now`, or the error code it answers.
std::string outcome(const std::string& token, long long now, const Keys& with = keys) {
  http::Request request{http::beast_http::verb::get, "/rest/v1/x", 11};
  request.set("apikey", with.publishable_key);
  request.set(http::beast_http::field::authorization, "Bearer " + token);
  try {
    return authenticate(request, with, now).user_id;
  } catch (const ApiException& error) {
    return error.error.code;
  }
}

}  // namespace

TEST(TokenCache, RememberedTokensStillExpireAndNeedTheirSecret) {
  std::string token = token_for("user-a", issued + 60);
  ASSERT_EQ(outcome(token, issued), "user-a");  // verified and remembered
  std::string payload_swapped = token;
  {
    // Another user's claims under the remembered signature.
    std::string other = token_for("user-b", issued + 60);
    auto first = token.find('.'), second = token.find('.', first + 1);
    auto other_first = other.find('.'), other_second = other.find('.', other_first + 1);
    payload_swapped = token.substr(0, first + 1) + other.substr(other_first + 1, other_second - other_first - 1) +
                      token.substr(second);
  }
  Keys rotated{"second-secret-for-tests-0123456789abcdef", keys.publishable_key};
  struct Case {
    const char* what;
    std::string token;
    long long now;
    Keys keys;
    std::string expected;
  };
  const Case cases[] = {
      {"again, still valid", token, issued + 59, keys, "user-a"},
      {"at its expiry", token, issued + 60, keys, "PGRST301"},
      {"after its expiry", token, issued + 3600, keys, "PGRST301"},
      {"after the secret changed", token, issued + 1, rotated, "PGRST301"},
      {"payload swapped under its signature", payload_swapped, issued + 1, keys, "PGRST301"},
      {"once more before expiry", token, issued + 2, keys, "user-a"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.token, c.now, c.keys), c.expected) << c.what;
}

TEST(TokenCache, ForgetsWhenFullButKeepsAnswering) {
  // More distinct tokens than the table holds: each still authenticates as its own user.
  std::vector<std::string> tokens;
  for (int i = 0; i < 5000; ++i) tokens.push_back(token_for("user-" + std::to_string(i), issued + 60 + i));
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 5000; ++i)
      ASSERT_EQ(outcome(tokens[i], issued), "user-" + std::to_string(i)) << i;
}

}  // namespace brixel::api
