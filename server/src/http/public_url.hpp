#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace brixel::http {

// The address users reach the server at, on which links in mails, redirects and signed
// storage addresses are built; never taken from a request. `given` (--public-url) wins,
// then BRIXEL_PUBLIC_URL, then the file public_url in the data directory, which the
// first start writes as http://localhost:<port>.
std::string resolve_public_url(const std::string& given, const std::filesystem::path& data_dir,
                               unsigned short port);

// An http(s) address without user, query or fragment, returned without trailing slashes;
// throws std::invalid_argument otherwise.
std::string checked_public_url(std::string_view text);

}  // namespace brixel::http
