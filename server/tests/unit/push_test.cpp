// Web Push: message encryption against RFC 8291's worked example, VAPID tokens, the address
// rule and the retry schedule.
#include <gtest/gtest.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <boost/json.hpp>

#include "push/delivery.hpp"
#include "push/endpoint_rule.hpp"
#include "push/message_encryption.hpp"
#include "push/p256_internal.hpp"
#include "push/vapid.hpp"
#include "util/crypto.hpp"

namespace brixel::push {
namespace {

// Decodes base64url for the fixtures. On failure it records a non-fatal test failure naming the
// input and still returns whatever the decoder left in out, so later checks report their own
// mismatch.
std::string unb64(std::string_view text) {
  std::string out;
  EXPECT_TRUE(crypto::base64url_decode(text, out)) << text;
  return out;
}

// RFC 8291, Appendix A.
constexpr std::string_view SENDER_PRIVATE = "yfWPiYE-n46HLnH0KqZOF1fJJU3MYrct3AELtAQ-oRw";
constexpr std::string_view SENDER_PUBLIC =
    "BP4z9KsN6nGRTbVYI_c7VJSPQTBtkgcy27mlmlMoZIIgDll6e3vCYLocInmYWAmS6TlzAC8wEqKK6PBru3jl7A8";
constexpr std::string_view RECEIVER_PUBLIC =
    "BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4";
constexpr std::string_view AUTH_SECRET = "BTBZMqHH6r4Tts7J_aSIgg";
constexpr std::string_view SALT = "DGv6ra1nlYgDCS1FRnbzlw";
constexpr std::string_view MESSAGE =
    "DGv6ra1nlYgDCS1FRnbzlwAAEABBBP4z9KsN6nGRTbVYI_c7VJSPQTBtkgcy27mlmlMoZIIgDll6e3vCYLocInmYWAmS6TlzAC8wEqKK6PBru3jl7A_"
    "yl95bQpu6cVPTpK4Mqgkf1CXztLVBSt2Ks3oZwbuwXPXLWyouBWLVWGNWQexSgSxsj_Qulcy4a-fN";

TEST(PushEncryption, ReproducesTheWorkedExampleOfRfc8291) {
  // Reads the receiver's public point and auth secret; an empty optional means the pair was
  // refused.
  auto keys = read_subscriber_keys(RECEIVER_PUBLIC, AUTH_SECRET);
  ASSERT_TRUE(keys);
  // Passing a fixed sender private key and salt removes all randomness, so the body can be
  // compared byte for byte with MESSAGE.
  std::string body =
      encrypt_message("When I grow up, I want to be a watermelon", *keys, unb64(SENDER_PRIVATE), unb64(SALT));
  EXPECT_EQ(crypto::base64url_encode(body), MESSAGE);
  // A fresh sender key and salt each time, same framing.
  std::string fresh = encrypt_message("When I grow up, I want to be a watermelon", *keys);
  // Equal length follows from the same plaintext and the same framing, whatever key material was
  // drawn.
  EXPECT_EQ(fresh.size(), body.size());
  // The leading bytes must differ between the two calls, which shows the drawn material reaches
  // the start of the framing.
  EXPECT_NE(fresh.substr(0, 16), body.substr(0, 16));
}

TEST(PushEncryption, RefusesKeysThatAreNoPointOrSecret) {
  std::string off_curve = unb64(RECEIVER_PUBLIC);
  // Flips the lowest bit of the byte at index 64 of the decoded point. The case below expects
  // refusal, so the reader checks more than the encoded length.
  off_curve[64] = static_cast<char>(off_curve[64] ^ 1);
  struct Case {
    std::string p256dh, auth;
    bool valid;
  } cases[] = {
      {std::string(RECEIVER_PUBLIC), std::string(AUTH_SECRET), true},
      {std::string(RECEIVER_PUBLIC) + "=", std::string(AUTH_SECRET) + "==", true},
      {crypto::base64url_encode(off_curve), std::string(AUTH_SECRET), false},
      {std::string(RECEIVER_PUBLIC), "c2hvcnQ", false},
      {"", std::string(AUTH_SECRET), false},
      {"kein base64!", std::string(AUTH_SECRET), false},
  };
  // Padded input with trailing '=' is accepted. An auth value that decodes too short, an empty key
  // and text that is not base64url are all refused.
  for (const auto& c : cases) EXPECT_EQ(read_subscriber_keys(c.p256dh, c.auth).has_value(), c.valid) << c.p256dh;
  // Pins the payload ceiling so any change to it fails here.
  EXPECT_EQ(MAX_PAYLOAD_BYTES, 3993u);
}

// Checks an ES256 JWT with OpenSSL's verifier, the raw r || s turned back into DER.
bool verifies(std::string_view signing_input, const std::string& raw_signature, const std::string& public_point) {
  // An unusable point yields an empty key, and a signature other than 32 bytes of r followed by 32
  // bytes of s is refused before OpenSSL is involved.
  p256::Key key = p256::from_public(public_point);
  if (!key || raw_signature.size() != 64) return false;
  ECDSA_SIG* sig = ECDSA_SIG_new();
  auto* bytes = reinterpret_cast<const unsigned char*>(raw_signature.data());
  // ECDSA_SIG_set0 takes ownership of both BIGNUMs, so ECDSA_SIG_free at the end releases them
  // too.
  ECDSA_SIG_set0(sig, BN_bin2bn(bytes, 32, nullptr), BN_bin2bn(bytes + 32, 32, nullptr));
  unsigned char* der = nullptr;
  // With der null, i2d_ECDSA_SIG allocates the DER buffer itself, which is why it is released with
  // OPENSSL_free.
  int der_length = i2d_ECDSA_SIG(sig, &der);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // EVP_DigestVerify hashes the signing input with SHA-256 itself; any non-1 result from either
  // call makes the check false.
  bool ok = EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
            EVP_DigestVerify(context, der, static_cast<std::size_t>(der_length),
                             reinterpret_cast<const unsigned char*>(signing_input.data()), signing_input.size()) == 1;
  EVP_MD_CTX_free(context);
  OPENSSL_free(der);
  ECDSA_SIG_free(sig);
  return ok;
}

TEST(Vapid, TokenVerifiesWithThePublicKey) {
  Vapid vapid(new_vapid_private_key());
  // The last argument is the clock value: exp below is 44200, i.e. 1000 + 43200. The audience
  // keeps scheme, host and a non-default port, and drops path and query.
  std::string header = vapid.authorization("https://push.example.net:8443/w/abc?x=1", "mailto:ops@example.test", 1000);
  ASSERT_TRUE(header.starts_with("vapid t="));
  auto comma = header.find(", k=");
  ASSERT_NE(comma, std::string::npos);
  EXPECT_EQ(header.substr(comma + 4), vapid.public_key());
  // The JWT sits between the 8-character "vapid t=" prefix and ", k=", which is followed by the
  // public key.
  std::string token = header.substr(8, comma - 8);
  // The first and last dots split header, payload and signature; the signing input is everything
  // before the last dot.
  auto dot1 = token.find('.'), dot2 = token.rfind('.');
  std::string signing_input = token.substr(0, dot2);
  std::string signature = unb64(token.substr(dot2 + 1));
  // Both sides are parsed as JSON so member order in the token does not matter.
  EXPECT_EQ(boost::json::parse(unb64(token.substr(0, dot1))), boost::json::parse(R"({"typ":"JWT","alg":"ES256"})"));
  EXPECT_EQ(boost::json::parse(unb64(token.substr(dot1 + 1, dot2 - dot1 - 1))),
            boost::json::parse(R"({"aud":"https://push.example.net:8443","exp":44200,"sub":"mailto:ops@example.test"})"));
  std::string public_point = unb64(vapid.public_key());
  EXPECT_TRUE(verifies(signing_input, signature, public_point));
  // The same check refuses a changed token and another key.
  EXPECT_FALSE(verifies(signing_input + "x", signature, public_point));
  EXPECT_FALSE(verifies(signing_input, signature, unb64(Vapid(new_vapid_private_key()).public_key())));
}

TEST(Vapid, PublicKeyFollowsThePrivateKey) {
  // A known private key must give its matching public key in base64url form.
  EXPECT_EQ(Vapid(SENDER_PRIVATE).public_key(), SENDER_PUBLIC);
  // Each string here is refused with a runtime_error at construction, so a Vapid object always
  // holds a usable key.
  for (std::string_view bad : {"", "AAAA", "kein schlüssel", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})
    EXPECT_THROW(Vapid{bad}, std::runtime_error) << bad;
  struct Case {
    std::string_view url, origin;
  } origins[] = {
      {"https://fcm.googleapis.com/fcm/send/abc", "https://fcm.googleapis.com"},
      {"https://push.example.net:443/x", "https://push.example.net"},
      {"https://[2001:db8::1]:8443/x", "https://[2001:db8::1]:8443"},
  };
  // The origin drops the default port 443, keeps any other port, and keeps IPv6 literals in
  // brackets.
  for (const auto& c : origins) EXPECT_EQ(origin_of(c.url), c.origin);
}

TEST(PushEndpoints, OnlyHttpsToPublicAddresses) {
  using boost::asio::ip::make_address;
  struct Address {
    std::string_view text;
    bool is_public;
  } addresses[] = {
      {"8.8.8.8", true},       {"2a00:1450:4001::1", true}, {"127.0.0.1", false},   {"10.1.2.3", false},
      {"172.16.0.1", false},   {"172.32.0.1", true},         {"192.168.1.1", false}, {"169.254.169.254", false},
      {"100.64.0.1", false},   {"0.0.0.0", false},           {"224.0.0.1", false},   {"::1", false},
      {"::", false},           {"fe80::1", false},           {"fd00::1", false},     {"::ffff:10.0.0.1", false},
      {"::ffff:8.8.8.8", true}, {"64:ff9b::7f00:1", false},
  };
  for (const auto& a : addresses) EXPECT_EQ(is_public_address(make_address(a.text), false), a.is_public) << a.text;
  EXPECT_TRUE(is_public_address(make_address("127.0.0.1"), true));
  EXPECT_FALSE(is_public_address(make_address("10.0.0.1"), true));

  struct Url {
    std::string_view url;
    bool usable;
  } urls[] = {
      {"https://8.8.8.8/push/abc", true},
      {"http://8.8.8.8/push/abc", false},
      {"https://user:pw@8.8.8.8/push", false},
      {"https://127.0.0.1:8443/push", false},
      {"https://10.0.0.7/push", false},
      {"https://[fe80::1]/push", false},
      {"https://[::ffff:192.168.0.1]/push", false},
      {"https://localhost/push", false},
      {"kein url", false},
  };
  for (const auto& u : urls) {
    // An endpoint is usable exactly when problem is empty and at least one address was kept. Plain
    // http, user info in the URL and the name localhost are all refused.
    Endpoint e = check_endpoint(u.url);
    EXPECT_EQ(e.problem.empty(), u.usable) << u.url << ": " << e.problem;
    EXPECT_EQ(e.addresses.empty(), !u.usable) << u.url;
  }
}

TEST(PushDelivery, RetriesBackOffAndEnd) {
  struct Case {
    int attempt;
    long retry_after;
    std::optional<long> delay;
  } cases[] = {{1, -1, 30}, {2, -1, 60}, {5, -1, 480}, {6, -1, std::nullopt}, {1, 7, 30}, {1, 90, 90}, {2, 99999, 3600}};
  for (const auto& c : cases) EXPECT_EQ(retry_delay_seconds(c.attempt, c.retry_after), c.delay) << c.attempt;
}

}  // namespace
}  // namespace brixel::push
