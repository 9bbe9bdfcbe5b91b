#include "http/server.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>

#include "util/log.hpp"

namespace brixel::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;

namespace {

Response error_reply(beast_http::status status, std::string_view message) {
  Request dummy{beast_http::verb::get, "/", 11};
  dummy.keep_alive(false);
  return json_response(dummy, status, std::string(R"({"message":")") + std::string(message) + "\"}");
}

void log_request(const Request& request, unsigned status,
                 std::chrono::steady_clock::time_point started) {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - started)
                    .count();
  std::string message = std::string(request.method_string()) + " " +
                        std::string(path_of(request.target())) + " " + std::to_string(status) +
                        " " + std::to_string(micros / 1000) + "." +
                        std::to_string(1000 + micros % 1000).substr(1) + "ms";
  log::line("http", message);
}

asio::awaitable<void> serve_connection(tcp::socket socket, const Router& router,
                                       const UpgradeHandler& upgrade, std::size_t body_limit) {
  beast::flat_buffer buffer;
  std::string client_address;
  {
    beast::error_code ignored;
    auto endpoint = socket.remote_endpoint(ignored);
    if (!ignored) client_address = endpoint.address().to_string();
  }
  for (;;) {
    beast_http::request_parser<beast_http::string_body> parser;
    parser.body_limit(body_limit);
    parser.header_limit(64 * 1024);
    auto [read_error, bytes] =
        co_await beast_http::async_read(socket, buffer, parser, asio::as_tuple(asio::use_awaitable));
    (void)bytes;
    if (read_error == beast_http::error::end_of_stream || read_error == asio::error::eof ||
        read_error == asio::error::connection_reset || read_error == asio::error::operation_aborted)
      break;
    if (read_error) {
      auto status = read_error == beast_http::error::body_limit
                        ? beast_http::status::payload_too_large
                        : beast_http::status::bad_request;
      Response reply = error_reply(status, status == beast_http::status::payload_too_large
                                               ? "Request body too large"
                                               : "Malformed request");
      co_await beast_http::async_write(socket, reply, asio::as_tuple(asio::use_awaitable));
      break;
    }
    Request request = parser.release();
    if (upgrade && beast::websocket::is_upgrade(request)) {
      upgrade(std::move(socket), std::move(request));
      co_return;
    }
    auto started = std::chrono::steady_clock::now();
    Response response;
    try {
      response = router.dispatch(Incoming{request, client_address});
    } catch (const std::exception& error) {
      log::line("http", std::string("handler failed: ") + error.what());
      response = error_reply(beast_http::status::internal_server_error, "Internal server error");
      response.keep_alive(request.keep_alive());
    }
    log_request(request, response.result_int(), started);
    bool keep_alive = response.keep_alive();
    auto [write_error, written] =
        co_await beast_http::async_write(socket, response, asio::as_tuple(asio::use_awaitable));
    (void)written;
    if (write_error || !keep_alive) break;
  }
  beast::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_send, ignored);
}

asio::awaitable<void> accept_loop(asio::io_context& context, tcp::acceptor& acceptor,
                                  const Router& router, const UpgradeHandler& upgrade,
                                  std::size_t body_limit) {
  for (;;) {
    // Each connection gets its own strand so connections run in parallel.
    auto [error, socket] = co_await acceptor.async_accept(
        asio::make_strand(context), asio::as_tuple(asio::use_awaitable));
    if (error == asio::error::operation_aborted) co_return;
    if (error) continue;
    socket.set_option(tcp::no_delay(true));
    auto executor = socket.get_executor();
    asio::co_spawn(executor,
                   serve_connection(std::move(socket), router, upgrade, body_limit),
                   asio::detached);
  }
}

}  // namespace

HttpServer::HttpServer(ServerOptions options, const Router& router)
    : options_(std::move(options)), router_(router), acceptor_(context_) {}

HttpServer::~HttpServer() { stop(); }

unsigned short HttpServer::listen() {
  tcp::endpoint endpoint{asio::ip::make_address(options_.address), options_.port};
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(asio::socket_base::max_listen_connections);
  return acceptor_.local_endpoint().port();
}

void HttpServer::run() {
  asio::co_spawn(acceptor_.get_executor(),
                 accept_loop(context_, acceptor_, router_, upgrade_, options_.body_limit), asio::detached);
  std::size_t count = options_.threads;
  if (count == 0) count = std::max(8u, 4 * std::thread::hardware_concurrency());
  for (std::size_t i = 1; i < count; ++i) workers_.emplace_back([this] { context_.run(); });
  context_.run();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
}

void HttpServer::stop() { context_.stop(); }

}  // namespace brixel::http
