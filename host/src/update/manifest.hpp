#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::host {

struct UpdateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The entry of one platform in the release manifest.
struct ReleaseEntry {
  std::string url;
  std::string signature;  // Base64 of a minisign signature file
};

struct UpdateOffer {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  ReleaseEntry entry;
};

// Manifest keys tried for this machine, best first: "<os>-<arch>", then
// "<os>-<arch>-<installer kind>".
std::vector<std::string> platform_keys();
std::vector<std::string> platform_keys(std::string_view os, std::string_view arch, std::string_view kind);

// Reads a release manifest and picks the entry for `keys`. Returns nullopt when
// the published version is not newer than `current_version`. Throws UpdateError
// on an unreadable manifest or a missing platform entry.
std::optional<UpdateOffer> read_manifest(std::string_view json, std::string_view current_version,
                                         const std::vector<std::string>& keys);

}  // namespace brixel::host
