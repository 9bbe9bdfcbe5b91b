#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::host {

struct SemVer {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;  // dot-separated identifiers; build metadata is dropped
};

// "1.2.3", "v1.2.3", "1.2.3-beta.2+build.7"; nullopt when not a version.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence order: negative, zero or positive.
int compare(const SemVer& a, const SemVer& b);

}  // namespace brixel::host
