#include "http/public_url.hpp"

#include <boost/url/parse.hpp>
#include <stdexcept>

#include "util/secrets.hpp"

namespace brixel::http {

std::string checked_public_url(std::string_view text) {
  auto url = boost::urls::parse_absolute_uri(text);
  bool ok = url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty() &&
            !url->has_userinfo() && !url->has_query() && !url->has_fragment();
  if (!ok) throw std::invalid_argument("Ungültige öffentliche Adresse: " + std::string(text));
  std::string address(text);
  while (address.ends_with('/')) address.pop_back();
  return address;
}

std::string resolve_public_url(const std::string& given, const std::filesystem::path& data_dir,
                               unsigned short port) {
  if (!given.empty()) return checked_public_url(given);
  return checked_public_url(secrets::load_or_create(data_dir, "public_url", "BRIXEL_PUBLIC_URL", [port] {
    if (port == 0) throw std::invalid_argument("Ohne --public-url braucht der erste Start einen festen Port");
    return "http://localhost:" + std::to_string(port);
  }));
}

}  // namespace brixel::http
