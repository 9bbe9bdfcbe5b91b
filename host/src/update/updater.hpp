#pragma once

#include "update/manifest.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brixel::host {

struct UpdaterConfig {
  std::string endpoint;
  std::string public_key;  // Base64 of a minisign public-key file
  std::string current_version;
  std::vector<std::string> platform_keys;
  std::filesystem::path executable;  // replaced on install
};

// GET over http(s) with libcurl; throws UpdateError on transport errors and on
// statuses other than 2xx.
std::vector<std::uint8_t> http_get(const std::string& url);

// Check, download, verify, install. Blocking: the host runs it on a worker thread.
class Updater {
 public:
  explicit Updater(UpdaterConfig config);

  std::optional<UpdateOffer> check() const;
  // Downloads the package and verifies it; returns the verified bytes.
  std::vector<std::uint8_t> download(const UpdateOffer& offer) const;
  // Replaces the executable by the verified package (write beside it, then rename).
  void install(const std::vector<std::uint8_t>& verified) const;

  const UpdaterConfig& config() const { return config_; }

 private:
  UpdaterConfig config_;
};

}  // namespace brixel::host
