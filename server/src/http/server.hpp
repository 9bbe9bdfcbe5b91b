#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http/client_address.hpp"
#include "http/connections.hpp"
#include "http/router.hpp"

namespace brixel::http {

struct ServerOptions {
  std::string address = "0.0.0.0";
  unsigned short port = 8080;
  std::size_t threads = 0;  // serving loops, one thread each; 0: default_loop_count()
  std::size_t body_limit = 10 * 1024 * 1024;
  // A new connection's first request, and any request header once begun, must arrive within
  // this; bodies and responses get it plus the time they need at a modest rate.
  std::chrono::seconds request_timeout{30};
  std::chrono::seconds idle_timeout{60};  // a kept-alive connection waiting for its next request
  std::size_t max_connections = 0;        // 0: default_connection_cap()
  TrustedProxies trusted_proxies;
};

// Takes over a socket whose request asked for a WebSocket upgrade; the slot keeps the
// connection counted until it is destroyed.
using UpgradeHandler = std::function<void(boost::asio::ip::tcp::socket socket, Request request,
                                          std::unique_ptr<ConnectionSlot> slot)>;

// Most handlers block on the database, so there are more serving loops than cores: two per core,
// at least four. Plain reads on PostgreSQL do not block (db::AsyncReads), and fewer loops let more
// of them share a trip to the engine. A connection stays on the loop it was given, so nothing is
// handed between threads.
std::size_t default_loop_count();

// HTTP/1.1 keep-alive server: one loop accepts (and runs signal handlers), the serving loops run
// the connections, each on its own thread; every request is logged once.
class HttpServer {
 public:
  HttpServer(ServerOptions options, const Router& router);
  ~HttpServer();

  void on_upgrade(UpgradeHandler handler) { upgrade_ = std::move(handler); }
  // Binds the port; returns the bound port (useful with port 0).
  unsigned short listen();
  void run();  // blocks until stop()
  void stop();
  boost::asio::io_context& context() { return *loops_.front(); }
  std::size_t max_connections() const { return connections_.cap(); }
  const TrustedProxies& trusted_proxies() const { return options_.trusted_proxies; }

 private:
  ServerOptions options_;
  const Router& router_;
  UpgradeHandler upgrade_;
  ConnectionTable connections_;
  std::vector<std::unique_ptr<boost::asio::io_context>> loops_;  // accepting loop first; one thread each
  boost::asio::ip::tcp::acceptor acceptor_;
};

}  // namespace brixel::http
