#pragma once
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/network_v4.hpp>
#include <boost/asio/ip/network_v6.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "http/types.hpp"

namespace brixel::http {

// Peers whose X-Forwarded-For is believed: single addresses or networks ("10.0.0.0/8").
class TrustedProxies {
 public:
  // Entries separated by commas or spaces; throws std::invalid_argument on one that is neither.
  void add(std::string_view list);
  bool contains(const boost::asio::ip::address& address) const;
  bool empty() const { return v4_.empty() && v6_.empty(); }
  std::string describe() const;

 private:
  std::vector<boost::asio::ip::network_v4> v4_;
  std::vector<boost::asio::ip::network_v6> v6_;
};

// The address rate limits count under: the peer; when the peer is a trusted proxy, the
// right-most X-Forwarded-For entry that is not a trusted proxy itself.
std::string client_address(const boost::asio::ip::address& peer, const Request& request,
                           const TrustedProxies& trusted);

}  // namespace brixel::http
