#include "http/server.hpp"

#include <charconv>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "util/log.hpp"

namespace brixel::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

// Bodies and responses may take their size at this rate on top of the request timeout.
constexpr std::size_t min_bytes_per_second = 16 * 1024;
constexpr auto accept_backoff = 100ms;

struct Shared {
  const ServerOptions& options;
  const Router& router;
  const UpgradeHandler& upgrade;
  ConnectionTable& connections;
};

// The stream, shared with the table's request to close a waiting connection.
struct Peer {
  explicit Peer(tcp::socket socket) : stream(std::move(socket)) {}
  beast::tcp_stream stream;
  bool awaiting_request = false;  // on the connection's loop only
};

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
  thread_local std::string message;
  char number[24];
  auto append_number = [&](long long value) {
    message.append(number, std::to_chars(number, number + sizeof number, value).ptr);
  };
  message.assign(request.method_string());
  message += ' ';
  message += path_of(request.target());
  message += ' ';
  append_number(status);
  message += ' ';
  append_number(micros / 1000);
  message += '.';
  message += static_cast<char>('0' + micros % 1000 / 100);
  message += static_cast<char>('0' + micros % 100 / 10);
  message += static_cast<char>('0' + micros % 10);
  message += "ms";
  log::request_line("http", message);
}

std::chrono::seconds transfer_time(const ServerOptions& options, std::size_t bytes) {
  return options.request_timeout + std::chrono::seconds(bytes / min_bytes_per_second);
}

// A peer that went away or timed out gets no answer.
bool gone(const beast::error_code& error) {
  return error == beast_http::error::end_of_stream || error == asio::error::eof ||
         error == asio::error::connection_reset || error == asio::error::operation_aborted ||
         error == beast::error::timeout;
}

asio::awaitable<void> serve_connection(std::shared_ptr<Peer> peer, std::unique_ptr<ConnectionSlot> slot,
                                       const Shared& shared) {
  const ServerOptions& options = shared.options;
  beast::tcp_stream& stream = peer->stream;
  beast::flat_buffer buffer;
  asio::ip::address peer_address;
  {
    beast::error_code ignored;
    auto endpoint = stream.socket().remote_endpoint(ignored);
    if (!ignored) peer_address = endpoint.address();
  }
  for (bool first = true;; first = false) {
    peer->awaiting_request = true;
    slot->set_waiting(true);
    if (buffer.size() == 0) {
      stream.expires_after(first ? options.request_timeout : options.idle_timeout);
      auto [wait_error, received] =
          co_await stream.async_read_some(buffer.prepare(4096), asio::as_tuple(asio::use_awaitable));
      if (wait_error) break;
      buffer.commit(received);
    }
    beast_http::request_parser<beast_http::string_body> parser;
    parser.body_limit(options.body_limit);
    parser.header_limit(64 * 1024);
    stream.expires_after(options.request_timeout);
    auto [read_error, header_bytes] =
        co_await beast_http::async_read_header(stream, buffer, parser, asio::as_tuple(asio::use_awaitable));
    (void)header_bytes;
    slot->set_waiting(false);
    peer->awaiting_request = false;
    if (!read_error && !parser.is_done()) {
      stream.expires_after(transfer_time(options, parser.content_length().value_or(options.body_limit)));
      auto [body_error, body_bytes] =
          co_await beast_http::async_read(stream, buffer, parser, asio::as_tuple(asio::use_awaitable));
      (void)body_bytes;
      read_error = body_error;
    }
    if (gone(read_error)) break;
    if (read_error) {
      auto status = read_error == beast_http::error::body_limit
                        ? beast_http::status::payload_too_large
                        : beast_http::status::bad_request;
      Response reply = error_reply(status, status == beast_http::status::payload_too_large
                                               ? "Request body too large"
                                               : "Malformed request");
      stream.expires_after(options.request_timeout);
      co_await beast_http::async_write(stream, reply, asio::as_tuple(asio::use_awaitable));
      break;
    }
    Request request = parser.release();
    if (shared.upgrade && beast::websocket::is_upgrade(request)) {
      stream.expires_never();
      shared.upgrade(stream.release_socket(), std::move(request), std::move(slot));
      co_return;
    }
    auto started = std::chrono::steady_clock::now();
    std::string address = client_address(peer_address, request, options.trusted_proxies);
    Incoming incoming{std::move(request), std::move(address)};
    Response response;
    try {
      response = co_await shared.router.dispatch(incoming);
    } catch (const std::exception& error) {
      log::line("http", std::string("handler failed: ") + error.what());
      response = error_reply(beast_http::status::internal_server_error, "Internal server error");
      response.keep_alive(incoming.message.keep_alive());
    }
    log_request(incoming.message, response.result_int(), started);
    bool keep_alive = response.keep_alive();
    stream.expires_after(transfer_time(options, response.body().size()));
    auto [write_error, written] =
        co_await beast_http::async_write(stream, response, asio::as_tuple(asio::use_awaitable));
    (void)written;
    if (write_error || !keep_alive) break;
  }
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

// Out of descriptors or memory: accepting again at once would only spin.
bool out_of_resources(const beast::error_code& error) {
  return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
         error == asio::error::no_memory || error == boost::system::errc::too_many_files_open_in_system;
}

asio::awaitable<void> accept_loop(std::vector<std::unique_ptr<asio::io_context>>& loops, tcp::acceptor& acceptor,
                                  const Shared& shared) {
  std::size_t next = 0;
  asio::steady_timer pause(acceptor.get_executor());
  bool short_of_resources = false, full = false;
  for (;;) {
    // Connections are dealt out in turn to the serving loops (all but the first, which accepts).
    asio::io_context& loop = *loops[1 + next++ % (loops.size() - 1)];
    auto [error, socket] = co_await acceptor.async_accept(loop, asio::as_tuple(asio::use_awaitable));
    if (error == asio::error::operation_aborted) co_return;
    if (error) {
      if (!out_of_resources(error)) continue;
      if (!std::exchange(short_of_resources, true))
        log::line("http", "Annahme pausiert: " + error.message());
      pause.expires_after(accept_backoff);
      co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
      continue;
    }
    short_of_resources = false;
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto executor = socket.get_executor();
    auto peer = std::make_shared<Peer>(std::move(socket));
    auto slot = shared.connections.admit([executor, weak = std::weak_ptr<Peer>(peer)] {
      asio::post(executor, [weak] {
        if (auto waiting = weak.lock(); waiting && waiting->awaiting_request) waiting->stream.cancel();
      });
    });
    if (!slot) {
      if (!std::exchange(full, true))
        log::line("http", "Verbindungen abgewiesen: Obergrenze " + std::to_string(shared.connections.cap()) +
                              " erreicht");
      continue;
    }
    full = false;
    asio::co_spawn(executor, serve_connection(std::move(peer), std::move(slot), shared), asio::detached);
  }
}

// The accepting loop, then `serving` loops for the connections.
std::vector<std::unique_ptr<asio::io_context>> make_loops(std::size_t serving) {
  std::vector<std::unique_ptr<asio::io_context>> loops;
  for (std::size_t i = 0; i <= serving; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
  return loops;
}

}  // namespace

std::size_t default_loop_count() { return std::max(4u, 2 * std::thread::hardware_concurrency()); }

HttpServer::HttpServer(ServerOptions options, const Router& router)
    : options_(std::move(options)),
      router_(router),
      connections_(options_.max_connections ? options_.max_connections : default_connection_cap()),
      loops_(make_loops(options_.threads ? options_.threads : default_loop_count())),
      acceptor_(context()) {}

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
  Shared shared{options_, router_, upgrade_, connections_};
  asio::co_spawn(acceptor_.get_executor(), accept_loop(loops_, acceptor_, shared), asio::detached);
  std::vector<std::thread> workers;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy;
  for (std::size_t i = 1; i < loops_.size(); ++i) {
    busy.push_back(asio::make_work_guard(*loops_[i]));
    workers.emplace_back([loop = loops_[i].get()] { loop->run(); });
  }
  loops_[0]->run();
  for (auto& loop : loops_) loop->stop();
  for (auto& worker : workers) worker.join();
}

void HttpServer::stop() {
  for (auto& loop : loops_) loop->stop();
}

}  // namespace brixel::http
