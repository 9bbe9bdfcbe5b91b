#include "update/manifest.hpp"

#include "update/semver.hpp"

#include <boost/json.hpp>

namespace brixel::host {

namespace {

constexpr const char* kInvalidManifest = "Could not fetch a valid release JSON from the remote";

#if defined(__x86_64__) || defined(_M_X64)
constexpr std::string_view kArch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr std::string_view kArch = "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
constexpr std::string_view kArch = "i686";
#else
constexpr std::string_view kArch = "unknown";
#endif

#if defined(_WIN32)
constexpr std::string_view kOs = "windows";
constexpr std::string_view kKind = "nsis";
#else
constexpr std::string_view kOs = "linux";
constexpr std::string_view kKind = "executable";
#endif

std::optional<std::string> text_field(const boost::json::object& object, std::string_view key) {
  auto* value = object.if_contains(key);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->as_string());
}

}  // namespace

std::vector<std::string> platform_keys(std::string_view os, std::string_view arch, std::string_view kind) {
  std::string base = std::string(os) + "-" + std::string(arch);
  return {base, base + "-" + std::string(kind)};
}

std::vector<std::string> platform_keys() { return platform_keys(kOs, kArch, kKind); }

std::optional<UpdateOffer> read_manifest(std::string_view json, std::string_view current_version,
                                         const std::vector<std::string>& keys) {
  boost::system::error_code ec;
  boost::json::value document = boost::json::parse(json, ec);
  if (ec || !document.is_object()) throw UpdateError(kInvalidManifest);
  const auto& root = document.as_object();
  auto version_text = text_field(root, "version");
  auto* platforms = root.if_contains("platforms");
  if (!version_text || !platforms || !platforms->is_object()) throw UpdateError(kInvalidManifest);
  auto published = parse_semver(*version_text);
  auto current = parse_semver(current_version);
  if (!published || !current) throw UpdateError(kInvalidManifest);

  const boost::json::object* entry = nullptr;
  for (const auto& key : keys) {
    if (auto* candidate = platforms->as_object().if_contains(key); candidate && candidate->is_object()) {
      entry = &candidate->as_object();
      break;
    }
  }
  if (!entry) {
    std::string tried;
    for (const auto& key : keys) tried += (tried.empty() ? "`" : " or `") + key + "`";
    throw UpdateError("The platform " + tried + " was not found in the `platforms` object of the release JSON");
  }
  auto url = text_field(*entry, "url");
  auto signature = text_field(*entry, "signature");
  if (!url || !signature) throw UpdateError(kInvalidManifest);

  if (compare(*published, *current) <= 0) return std::nullopt;
  // Strip a leading "v" so the prompt shows "Brixel 1.2.3".
  std::string version = *version_text;
  if (!version.empty() && (version[0] == 'v' || version[0] == 'V')) version.erase(0, 1);
  return UpdateOffer{version, text_field(root, "notes"), text_field(root, "pub_date"), {*url, *signature}};
}

}  // namespace brixel::host
