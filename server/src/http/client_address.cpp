#include "http/client_address.hpp"

#include <optional>
#include <stdexcept>

namespace brixel::http {

namespace ip = boost::asio::ip;

namespace {

// IPv4 peers of a dual-stack socket arrive as ::ffff:a.b.c.d.
ip::address plain(const ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return ip::make_address_v4(ip::v4_mapped, address.to_v6());
  return address;
}

std::string_view trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One hop of X-Forwarded-For; some proxies add the client's port ("1.2.3.4:5678", "[::1]:80").
std::optional<ip::address> hop_address(std::string_view entry) {
  entry = trimmed(entry);
  if (entry.starts_with('[')) {
    auto close = entry.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    entry = entry.substr(1, close - 1);
  } else if (auto colon = entry.find(':'); colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos) {
    entry = entry.substr(0, colon);
  }
  boost::system::error_code error;
  auto address = ip::make_address(std::string(entry), error);
  if (error) return std::nullopt;
  return plain(address);
}

}  // namespace

void TrustedProxies::add(std::string_view list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    auto end = list.find_first_of(", ", start);
    if (end == std::string_view::npos) end = list.size();
    std::string entry(list.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) continue;
    try {
      if (entry.find('/') != std::string::npos) {
        if (entry.find(':') != std::string::npos) v6_.push_back(ip::make_network_v6(entry).canonical());
        else v4_.push_back(ip::make_network_v4(entry).canonical());
        continue;
      }
      auto address = plain(ip::make_address(entry));
      if (address.is_v4()) v4_.emplace_back(address.to_v4(), 32);
      else v6_.emplace_back(address.to_v6(), 128);
    } catch (const std::exception&) {
      throw std::invalid_argument("Ungültige Proxy-Adresse: " + entry);
    }
  }
}

bool TrustedProxies::contains(const ip::address& address) const {
  ip::address peer = plain(address);
  if (peer.is_v4()) {
    for (const auto& network : v4_)
      if (ip::network_v4(peer.to_v4(), network.prefix_length()).canonical() == network) return true;
    return false;
  }
  for (const auto& network : v6_)
    if (ip::network_v6(peer.to_v6(), network.prefix_length()).canonical() == network) return true;
  return false;
}

std::string TrustedProxies::describe() const {
  std::string out;
  for (const auto& network : v4_) out += (out.empty() ? "" : ", ") + network.to_string();
  for (const auto& network : v6_) out += (out.empty() ? "" : ", ") + network.to_string();
  return out;
}

std::string client_address(const ip::address& peer, const Request& request, const TrustedProxies& trusted) {
  ip::address client = plain(peer);
  if (trusted.empty() || !trusted.contains(client)) return client.to_string();
  std::vector<std::string_view> hops;
  auto [from, to] = request.equal_range("X-Forwarded-For");
  for (auto field = from; field != to; ++field) {
    std::string_view value = field->value();
    for (std::size_t start = 0;;) {
      auto comma = value.find(',', start);
      hops.push_back(value.substr(start, comma == std::string_view::npos ? comma : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  // Each trusted proxy appends the address it saw; everything left of the first
  // untrusted hop may have been written by the client.
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    auto address = hop_address(*hop);
    if (!address) break;
    client = *address;
    if (!trusted.contains(client)) break;
  }
  return client.to_string();
}

}  // namespace brixel::http
