#include "update/minisign.hpp"

#include "signing.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace brixel::host {
namespace {

using testing::KeyPair;

std::string decode_text(const std::string& b64) {
  std::vector<std::uint8_t> out(b64.size());
  std::size_t length = 0;
  sodium_base642bin(out.data(), out.size(), b64.data(), b64.size(), nullptr, &length, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
}

std::string encode_text(const std::string& text) {
  return minisign::base64_encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Minisign, PublicKeySettingIsTheDocumentedShape) {
  KeyPair keys = KeyPair::generate();
  std::string setting = keys.public_key_setting();
  EXPECT_EQ(setting.size(), 152u);
  auto key = minisign::parse_public_key(setting);
  EXPECT_EQ(key.key_id, keys.key_id);
  EXPECT_EQ(key.key, keys.public_key);
  // The file text and the bare key line are accepted as well.
  std::string file = decode_text(setting);
  EXPECT_EQ(minisign::parse_public_key(file).key, keys.public_key);
  EXPECT_EQ(minisign::parse_public_key(file.substr(file.find('\n') + 1)).key, keys.public_key);
}

TEST(Minisign, VerifiesOnlyUntouchedPackagesFromTheConfiguredKey) {
  KeyPair keys = KeyPair::generate();
  KeyPair other = KeyPair::generate();
  KeyPair same_id_other_key = KeyPair::generate();
  same_id_other_key.key_id = keys.key_id;
  const std::vector<std::uint8_t> package{'E', 'L', 'F', 1, 2, 3, 0, 255};
  auto tampered = package;
  tampered[3] ^= 1;
  // The trusted comment is re-signed by nobody: swap it in the file text.
  auto swap_comment = [](const std::string& signature) {
    std::string text = decode_text(signature);
    auto at = text.find("timestamp:");
    return encode_text(text.replace(at, 10, "timestamp:9"));
  };

  struct Case {
    const char* name;
    std::function<std::string()> signature;
    std::vector<std::uint8_t> data;
    bool valid;
  };
  const Case cases[] = {
      {"prehashed", [&] { return keys.sign(package, true); }, package, true},
      {"legacy", [&] { return keys.sign(package, false); }, package, true},
      {"tampered bytes", [&] { return keys.sign(package); }, tampered, false},
      {"tampered bytes, legacy", [&] { return keys.sign(package, false); }, tampered, false},
      {"other key", [&] { return other.sign(package); }, package, false},
      {"other key with the same id", [&] { return same_id_other_key.sign(package); }, package, false},
      {"altered trusted comment", [&] { return swap_comment(keys.sign(package)); }, package, false},
  };
  auto key = minisign::parse_public_key(keys.public_key_setting());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto signature = minisign::parse_signature(c.signature());
    if (c.valid) {
      EXPECT_NO_THROW(minisign::verify(key, signature, c.data));
    } else {
      EXPECT_THROW(minisign::verify(key, signature, c.data), minisign::Error);
    }
  }
}

TEST(Minisign, RejectsMalformedSignatures) {
  KeyPair keys = KeyPair::generate();
  std::string good = decode_text(keys.sign({1, 2, 3}));
  auto line = [&](int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = good.find('\n', start) + 1;
    return good.substr(start, good.find('\n', start) - start);
  };
  std::string unknown_algorithm = good;
  unknown_algorithm.replace(unknown_algorithm.find(line(1)), 2, "RX");  // algorithm "Et"
  const std::string cases[] = {
      "",
      "not base64 at all!",
      encode_text("untrusted comment: x\n"),
      encode_text(line(0) + "\n" + line(1) + "\n" + line(2) + "\n"),                   // no global signature
      encode_text(line(0) + "\n" + line(1).substr(4) + "\n" + line(2) + "\n" + line(3)),  // short signature
      encode_text(line(0) + "\n" + line(1) + "\ncomment: x\n" + line(3)),              // not a trusted comment
      encode_text(unknown_algorithm),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(minisign::parse_signature(text), minisign::Error);
  }
  EXPECT_THROW(minisign::parse_public_key("RWQ"), minisign::Error);
}

}  // namespace
}  // namespace brixel::host
