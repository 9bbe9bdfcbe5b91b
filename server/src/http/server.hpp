#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "http/router.hpp"

namespace brixel::http {

struct ServerOptions {
  std::string address = "0.0.0.0";
  unsigned short port = 8080;
  std::size_t threads = 0;  // 0: four per core, at least eight (handlers block on the database)
  std::size_t body_limit = 10 * 1024 * 1024;
};

// Takes over a socket whose request asked for a WebSocket upgrade.
using UpgradeHandler =
    std::function<void(boost::asio::ip::tcp::socket socket, Request request)>;

// HTTP/1.1 keep-alive server on a thread pool; every request is logged once.
class HttpServer {
 public:
  HttpServer(ServerOptions options, const Router& router);
  ~HttpServer();

  void on_upgrade(UpgradeHandler handler) { upgrade_ = std::move(handler); }
  // Binds the port; returns the bound port (useful with port 0).
  unsigned short listen();
  void run();  // blocks until stop()
  void stop();
  boost::asio::io_context& context() { return context_; }

 private:
  ServerOptions options_;
  const Router& router_;
  UpgradeHandler upgrade_;
  boost::asio::io_context context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::vector<std::thread> workers_;
};

}  // namespace brixel::http
