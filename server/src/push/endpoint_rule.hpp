#pragma once
#include <boost/asio/ip/address.hpp>
#include <string>
#include <string_view>
#include <vector>

// Where the server may post a push message: an https address whose name resolves only to
// public addresses. The server would otherwise post into its own network on behalf of
// whoever subscribed. Checked when a device subscribes and again before every delivery,
// which then connects to exactly the addresses checked.
namespace brixel::push {

struct Endpoint {
  std::string problem;  // empty: usable
  bool temporary = false;  // the name did not resolve right now
  std::string host;
  unsigned short port = 443;
  std::vector<boost::asio::ip::address> addresses;
};

Endpoint check_endpoint(std::string_view url);

// Loopback, private, link-local, unspecified, multicast and other non-public ranges.
bool is_public_address(const boost::asio::ip::address& address, bool allow_loopback);

// Test setting: BRIXEL_PUSH_ALLOW_LOOPBACK=1 lets a push service on this machine through.
bool loopback_allowed();

}  // namespace brixel::push
