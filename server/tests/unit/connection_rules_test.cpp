#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "http/client_address.hpp"
#include "http/connections.hpp"
#include "http/public_url.hpp"

namespace brixel::http {

namespace ip = boost::asio::ip;

TEST(ClientAddress, ForwardedForCountsOnlyBehindTrustedProxies) {
  struct Case {
    const char* trusted;
    const char* peer;
    std::vector<const char*> forwarded;  // one entry per header line
    const char* client;
  };
  const Case cases[] = {
      {"", "192.0.2.1", {"203.0.113.7"}, "192.0.2.1"},
      {"10.0.0.1", "192.0.2.1", {"203.0.113.7"}, "192.0.2.1"},
      {"10.0.0.1", "10.0.0.1", {}, "10.0.0.1"},
      {"10.0.0.1", "10.0.0.1", {"203.0.113.7"}, "203.0.113.7"},
      {"10.0.0.1", "::ffff:10.0.0.1", {"203.0.113.7"}, "203.0.113.7"},
      {"10.0.0.1", "10.0.0.1", {"198.51.100.9, 203.0.113.7"}, "203.0.113.7"},
      {"10.0.0.1", "10.0.0.1", {"198.51.100.9", "203.0.113.7"}, "203.0.113.7"},
      {"10.0.0.0/8", "10.1.2.3", {"203.0.113.7, 10.9.9.9"}, "203.0.113.7"},
      {"10.0.0.0/8 127.0.0.1", "127.0.0.1", {"10.0.0.2, 10.0.0.3"}, "10.0.0.2"},
      {"10.0.0.1", "10.0.0.1", {"203.0.113.7:51234"}, "203.0.113.7"},
      {"10.0.0.1", "10.0.0.1", {"[2001:db8::5]:443"}, "2001:db8::5"},
      {"fd00::/8", "fd00::1", {"2001:db8::7"}, "2001:db8::7"},
      {"10.0.0.1", "10.0.0.1", {"irgendwas"}, "10.0.0.1"},
      {"10.0.0.1", "10.0.0.1", {"203.0.113.7, "}, "10.0.0.1"},
  };
  for (const auto& c : cases) {
    TrustedProxies trusted;
    trusted.add(c.trusted);
    Request request{beast_http::verb::get, "/", 11};
    for (const char* line : c.forwarded) request.insert("X-Forwarded-For", line);
    EXPECT_EQ(client_address(ip::make_address(c.peer), request, trusted), c.client)
        << c.trusted << " / " << c.peer;
  }
}

TEST(ClientAddress, RefusesProxyEntriesThatAreNoAddresses) {
  for (const char* bad : {"proxy.example", "10.0.0.1/40", "10.0.0", "::1/200"}) {
    TrustedProxies trusted;
    EXPECT_THROW(trusted.add(bad), std::invalid_argument) << bad;
  }
  TrustedProxies trusted;
  trusted.add(" 10.0.0.1,,fd00::/8 ");
  EXPECT_EQ(trusted.describe(), "10.0.0.1/32, fd00::/8");
}

TEST(PublicUrl, OnlyPlainHttpAddresses) {
  EXPECT_EQ(checked_public_url("https://brixel.example.test/"), "https://brixel.example.test");
  EXPECT_EQ(checked_public_url("http://localhost:8080"), "http://localhost:8080");
  EXPECT_EQ(checked_public_url("https://example.test/brixel//"), "https://example.test/brixel");
  for (const char* bad : {"", "localhost:8080", "ftp://example.test", "javascript:alert(1)", "https://",
                          "https://nutzer@example.test", "https://example.test/?a=1", "https://example.test/#x"})
    EXPECT_THROW(checked_public_url(bad), std::invalid_argument) << bad;
}

TEST(ConnectionTable, NewcomersTakeThePlaceOfTheLongestWaiting) {
  ConnectionTable table(2);
  std::vector<int> closed;
  auto admit = [&](int id) { return table.admit([&closed, id] { closed.push_back(id); }); };
  auto first = admit(1);
  auto second = admit(2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(admit(3), nullptr);  // both busy

  second->set_waiting(true);
  first->set_waiting(true);
  auto third = admit(3);
  ASSERT_TRUE(third);
  EXPECT_EQ(closed, std::vector<int>{2});

  // The closed one still counts until it ends; a busy connection is never taken.
  first->set_waiting(false);
  EXPECT_EQ(admit(4), nullptr);
  second.reset();
  first.reset();
  EXPECT_TRUE(admit(5));
  EXPECT_EQ(closed, std::vector<int>{2});
}

}  // namespace brixel::http
