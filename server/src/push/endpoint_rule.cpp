/*
 * Decides whether a push address may be posted to. check_endpoint parses it as an absolute https
 * URL without user info, takes the host and port, and resolves the name. It keeps the result only
 * when every resolved address passes is_public_address. IPv4 addresses are matched against a table
 * of blocked prefixes. IPv6 addresses are rejected by kind, and those that embed an IPv4 address
 * are judged by that address. Loopback passes only when the caller asks, which check_endpoint does
 * through loopback_allowed. Problems come back as German text in the Endpoint, not as exceptions.
 */
#include "push/endpoint_rule.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <boost/url/parse.hpp>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace brixel::push {

namespace {

using boost::asio::ip::address;
using boost::asio::ip::address_v4;
using boost::asio::ip::address_v6;

bool in_v4(const address_v4& a, unsigned long network, int prefix) {
  unsigned long mask = prefix == 0 ? 0 : 0xFFFFFFFFul << (32 - prefix) & 0xFFFFFFFFul;
  return (a.to_uint() & mask) == network;
}

bool public_v4(const address_v4& a, bool allow_loopback) {
  // Loopback is tested before the table so the test setting can let it through; that is why 127/8
  // is absent from the table.
  if (in_v4(a, 0x7F000000, 8)) return allow_loopback;  // 127/8
  struct Range {
    unsigned long network;
    int prefix;
  };
  static constexpr Range blocked[] = {
      {0x00000000, 8},   // this network
      {0x0A000000, 8},   // private
      {0x64400000, 10},  // shared address space
      {0xA9FE0000, 16},  // link-local
      {0xAC100000, 12},  // private
      {0xC0000000, 24},  // protocol assignments
      {0xC0A80000, 16},  // private
      {0xC6120000, 15},  // benchmarking
      {0xE0000000, 4},   // multicast
      {0xF0000000, 4},   // reserved and broadcast
  };
  for (const auto& r : blocked)
    if (in_v4(a, r.network, r.prefix)) return false;
  return true;
}

bool public_v6(const address_v6& a, bool allow_loopback) {
  // An IPv4-mapped address (::ffff:a.b.c.d) reaches the same IPv4 host, so it gets the IPv4
  // verdict.
  if (a.is_v4_mapped()) return public_v4(boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, a), allow_loopback);
  if (a.is_loopback()) return allow_loopback;
  auto b = a.to_bytes();
  if (a.is_unspecified() || a.is_multicast() || a.is_link_local() || a.is_site_local()) return false;
  if ((b[0] & 0xFE) == 0xFC) return false;  // unique local fc00::/7
  // IPv4-compatible (::a.b.c.d) and NAT64 (64:ff9b::/96) carry an IPv4 address.
  bool compatible = std::all_of(b.begin(), b.begin() + 12, [](unsigned char x) { return x == 0; });
  bool nat64 = b[0] == 0x00 && b[1] == 0x64 && b[2] == 0xFF && b[3] == 0x9B &&
               std::all_of(b.begin() + 4, b.begin() + 12, [](unsigned char x) { return x == 0; });
  // The order above matters: :: and ::1 also have twelve leading zero bytes, but is_unspecified
  // and is_loopback already settled them, so only real embedded IPv4 addresses reach this branch.
  if (compatible || nat64) return public_v4(address_v4({b[12], b[13], b[14], b[15]}), allow_loopback);
  return true;
}

}  // namespace

bool loopback_allowed() {
  static const bool allowed = [] {
    const char* value = std::getenv("BRIXEL_PUSH_ALLOW_LOOPBACK");
    // Read once on the first call and cached. Only the exact value 1 enables it, and a later
    // change to the environment has no effect.
    return value && std::string_view(value) == "1";
  }();
  return allowed;
}

bool is_public_address(const address& a, bool allow_loopback) {
  return a.is_v4() ? public_v4(a.to_v4(), allow_loopback) : public_v6(a.to_v6(), allow_loopback);
}

Endpoint check_endpoint(std::string_view url) {
  Endpoint out;
  auto parsed = boost::urls::parse_absolute_uri(url);
  if (!parsed || parsed->scheme() != "https") {
    out.problem = "Die Push-Adresse muss mit https:// beginnen.";
    return out;
  }
  if (parsed->has_userinfo() || parsed->host_type() == boost::urls::host_type::none ||
      parsed->encoded_host().empty()) {
    out.problem = "Die Push-Adresse ist ungültig.";
    return out;
  }
  // An IPv6 literal is kept without its brackets, the form getaddrinfo takes.
  out.host = parsed->host_type() == boost::urls::host_type::ipv6 ? std::string(parsed->host_ipv6_address().to_string())
                                                                  : std::string(parsed->host());
  if (parsed->has_port()) {
    std::uint16_t port = parsed->port_number();
    // Port 0 cannot be connected to. An absent port leaves the default 443 from Endpoint.
    if (port == 0) {
      out.problem = "Die Push-Adresse ist ungültig.";
      return out;
    }
    out.port = port;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // No service is passed, so the port plays no part in resolving. SOCK_STREAM keeps one entry per
  // address instead of one per socket type.
  int error = ::getaddrinfo(out.host.c_str(), nullptr, &hints, &found);
  if (error != 0) {
    // EAI_AGAIN is a transient resolver failure, so the caller can tell a case worth retrying from
    // a name that does not resolve.
    out.temporary = error == EAI_AGAIN;
    out.problem = "Die Push-Adresse ist nicht erreichbar.";
    return out;
  }
  for (addrinfo* at = found; at; at = at->ai_next) {
    address a;
    if (at->ai_family == AF_INET)
      a = address_v4(ntohl(reinterpret_cast<sockaddr_in*>(at->ai_addr)->sin_addr.s_addr));
    else if (at->ai_family == AF_INET6) {
      address_v6::bytes_type bytes;
      std::memcpy(bytes.data(), &reinterpret_cast<sockaddr_in6*>(at->ai_addr)->sin6_addr, bytes.size());
      a = address_v6(bytes);
    } else {
      continue;
    }
    // Duplicates are dropped so the resolve list built for the post names each address once.
    if (std::find(out.addresses.begin(), out.addresses.end(), a) == out.addresses.end()) out.addresses.push_back(a);
  }
  ::freeaddrinfo(found);
  // Every address must be public: a name with one inner address could be steered to it.
  bool all_public = !out.addresses.empty();
  // An empty list counts as not public, so a name that resolved to no IPv4 or IPv6 address is
  // refused too.
  for (const auto& a : out.addresses) all_public = all_public && is_public_address(a, loopback_allowed());
  if (!all_public) {
    out.problem = "Die Push-Adresse zeigt auf kein öffentliches Netz.";
    // Cleared so a refused Endpoint carries no address that could be connected to.
    out.addresses.clear();
  }
  return out;
}

}  // namespace brixel::push
