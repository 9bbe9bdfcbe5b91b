/*
 * Serves the realtime websocket. serve_realtime checks the upgrade request's path and apikey query
 * parameter, then either answers with a JSON HTTP error or hands the socket to a Connection. Each
 * Connection reads protocol messages in run and answers heartbeats. It turns phx_join listeners
 * into Channel bindings checked against the catalog and policies, resolves the access token into a
 * caller, and subscribes the channel with the ChangeFeed. Outgoing frames come from replies or
 * from the feed thread through push, and go into one mutex-guarded queue that write_loop drains
 * after being woken by a cancelled timer.
 */
#include "feed/realtime_socket.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <boost/url.hpp>
#include <chrono>
#include <deque>
#include <map>

#include "api/error.hpp"
#include "api/policy.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"

namespace brixel::feed {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace bh = http::beast_http;
using asio::ip::tcp;
using namespace std::chrono_literals;

// Per-connection limits. A full queue closes the socket, too many channels or bindings refuse a
// join, and a larger incoming message ends the read loop with a policy close.
constexpr std::size_t max_queued_messages = 2048;
constexpr std::size_t max_channels = 100;
constexpr std::size_t max_bindings = 20;
constexpr std::size_t max_message_bytes = 64 * 1024;

// Wall-clock seconds since the epoch, the same scale as a token's exp claim; passed to
// resolve_caller as the current time.
long long unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string json_text(const boost::json::value& value) { return boost::json::serialize(value); }

// Returns an empty string when the field is missing or not a string, so callers cannot tell absent
// from empty.
std::string text_field(const boost::json::object& object, std::string_view name) {
  const auto* value = object.if_contains(name);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// A protocol message as it arrives: 2.0.0 sends arrays, 1.0.0 objects.
struct Message {
  std::string join_ref, ref, topic, event;
  boost::json::object payload;
};

// Takes either a five-element array [join_ref, ref, topic, event, payload] or an object with those
// keys; arrays of any other length are rejected. Topic and event must be non-empty, and payload
// must be an object. For example, [null,"1","phoenix","heartbeat",{}] gives an empty join_ref and
// ref "1".
std::optional<Message> parse_message(std::string_view text) {
  boost::system::error_code error;
  auto value = boost::json::parse(text, error);
  if (error) return std::nullopt;
  // Null and missing both become an empty string, while any other non-string type fails the whole
  // message.
  auto as_text = [](const boost::json::value* v) -> std::optional<std::string> {
    if (!v || v->is_null()) return std::string();
    if (v->is_string()) return std::string(v->as_string());
    return std::nullopt;
  };
  Message message;
  const boost::json::value *join_ref, *ref, *topic, *event, *payload;
  if (value.is_array() && value.as_array().size() == 5) {
    auto& a = value.as_array();
    join_ref = &a[0], ref = &a[1], topic = &a[2], event = &a[3], payload = &a[4];
  } else if (value.is_object()) {
    auto& o = value.as_object();
    join_ref = o.if_contains("join_ref"), ref = o.if_contains("ref"), topic = o.if_contains("topic");
    event = o.if_contains("event"), payload = o.if_contains("payload");
  } else {
    return std::nullopt;
  }
  auto j = as_text(join_ref), r = as_text(ref), t = as_text(topic), e = as_text(event);
  if (!j || !r || !t || !e || t->empty() || e->empty() || !payload || !payload->is_object()) return std::nullopt;
  message.join_ref = *j, message.ref = *r, message.topic = *t, message.event = *e;
  message.payload = payload->as_object();
  return message;
}

// One websocket client. It is also the Outbox the feed pushes to from its worker thread, so queue_
// and closed_ are guarded by mutex_. channels_, joined_ and the stream itself are touched only by
// coroutines on the socket's executor. Channels hold only a weak_ptr to it; run, write_loop and
// close_unless_joined each keep a shared_ptr, so it lives until all three have returned.
class Connection final : public Outbox, public std::enable_shared_from_this<Connection> {
 public:
  Connection(const RealtimeServices& services, tcp::socket socket, bool json_arrays,
             std::unique_ptr<http::ConnectionSlot> slot)
      : services_(services),
        ws_(std::move(socket)),
        wake_(ws_.get_executor()),
        join_deadline_(ws_.get_executor()),
        json_arrays_(json_arrays),
        slot_(std::move(slot)) {}

  // Callable from any thread, and returns false once the connection is closed. On overflow it
  // marks the connection closed, drops everything queued and closes the TCP socket on the
  // executor, which fails the pending read and write. Otherwise the message is queued and the
  // writer is woken by a posted timer cancel, so wake_ is only touched on its executor.
  bool push(std::shared_ptr<const std::string> message) override {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return false;
      if (queue_.size() >= max_queued_messages) {
        // A reader this slow would hold everyone's events: let it reconnect and reload.
        closed_ = true;
        queue_.clear();
        asio::post(ws_.get_executor(), [self = shared_from_this()] {
          log::line("realtime", "Verbindung getrennt: Warteschlange voll");
          beast::error_code ignored;
          beast::get_lowest_layer(self->ws_).close(ignored);
        });
        return false;
      }
      queue_.push_back(std::move(message));
    }
    asio::post(ws_.get_executor(), [self = shared_from_this()] { self->wake_.cancel(); });
    return true;
  }

  asio::awaitable<void> run(http::Request request) {
    auto self = shared_from_this();
    // A 30 s handshake timeout and a 60 s idle timeout, with no server keep-alive pings, so a
    // silent client has its read fail after the idle time.
    ws_.set_option(websocket::stream_base::timeout{30s, 60s, false});
    ws_.read_message_max(max_message_bytes);
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
      response.set(bh::field::server, "brixel");
    }));
    // A failed handshake returns before the writer or the join timer starts, so there is nothing
    // to undo.
    auto [accept_error] = co_await ws_.async_accept(request, asio::as_tuple(asio::use_awaitable));
    if (accept_error) co_return;
    // Both helpers run on the same executor as this read loop, which is why channels_ and joined_
    // need no lock.
    asio::co_spawn(ws_.get_executor(), write_loop(), asio::detached);
    asio::co_spawn(ws_.get_executor(), close_unless_joined(), asio::detached);

    beast::flat_buffer buffer;
    std::string close_reason;
    for (;;) {
      auto [read_error, bytes] = co_await ws_.async_read(buffer, asio::as_tuple(asio::use_awaitable));
      if (read_error) {
        if (read_error == websocket::error::message_too_big) close_reason = "message too big";
        break;
      }
      std::string text = beast::buffers_to_string(buffer.data());
      // Consuming the bytes empties the buffer so the next read starts a fresh message.
      buffer.consume(bytes);
      std::optional<Message> message;
      // Binary frames leave message empty and are treated like unparsable text, ending the
      // connection.
      if (ws_.got_text()) message = parse_message(text);
      if (!message) {
        close_reason = "invalid message";
        break;
      }
      handle(*message);
    }
    // Unsubscribes before the close handshake so the feed stops pushing; write_loop still sends
    // whatever is queued and then returns.
    finish();
    if (!close_reason.empty()) {
      co_await ws_.async_close(websocket::close_reason(websocket::close_code::policy_error, close_reason),
                               asio::as_tuple(asio::use_awaitable));
    }
    beast::error_code ignored;
    // Closing the TCP socket also fails a write still in progress, so write_loop cannot outlive
    // the connection.
    beast::get_lowest_layer(ws_).close(ignored);
  }

 private:
  // Sends queued frames one at a time, in order. With nothing queued it waits on wake_ with no
  // expiry; push and finish end that wait by cancelling the timer, and the loop then checks the
  // queue again. It returns only when the queue is empty and closed_ is set, or after a write
  // error. A write error also drops the rest, so later push calls return false.
  asio::awaitable<void> write_loop() {
    auto self = shared_from_this();
    for (;;) {
      std::shared_ptr<const std::string> next;
      bool done = false;
      {
        std::lock_guard lock(mutex_);
        if (!queue_.empty()) {
          next = std::move(queue_.front());
          queue_.pop_front();
        } else {
          done = closed_;
        }
      }
      if (done) co_return;
      if (!next) {
        wake_.expires_at(asio::steady_timer::time_point::max());
        co_await wake_.async_wait(asio::as_tuple(asio::use_awaitable));
        continue;
      }
      // Every frame goes out as a text frame.
      ws_.text(true);
      auto [error, written] = co_await ws_.async_write(asio::buffer(*next), asio::as_tuple(asio::use_awaitable));
      if (error) {
        std::lock_guard lock(mutex_);
        closed_ = true;
        queue_.clear();
        co_return;
      }
    }
  }

  // A socket that never joins a channel only holds a connection.
  asio::awaitable<void> close_unless_joined() {
    auto self = shared_from_this();
    // join and finish cancel this timer, which completes the wait with an error and returns
    // without closing anything.
    join_deadline_.expires_after(services_.join_timeout);
    auto [error] = co_await join_deadline_.async_wait(asio::as_tuple(asio::use_awaitable));
    if (error || joined_) co_return;
    log::line("realtime", "Verbindung getrennt: kein Kanal beigetreten");
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).close(ignored);
  }

  // Cancelling wake_ after closed_ is set lets a waiting write_loop see the flag and return once
  // the queue is drained.
  void finish() {
    join_deadline_.cancel();
    for (auto& [topic, channel] : channels_) services_.feed.unsubscribe(channel.get());
    channels_.clear();
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.cancel();
  }

  // The frame echoes the request's join_ref and ref so the client can match the answer to what it
  // sent.
  void send(const Message& to, const std::string& event, const std::string& payload) {
    push(std::make_shared<const std::string>(frame(json_arrays_, to.join_ref, to.ref, to.topic, event, payload)));
  }

  void reply(const Message& to, bool ok, const std::string& response) {
    // The response text is spliced in raw, so callers must pass serialized JSON.
    send(to, "phx_reply", std::string("{\"status\":\"") + (ok ? "ok" : "error") + "\",\"response\":" + response + "}");
  }

  void refuse(const Message& to, const std::string& reason) {
    boost::json::object response{{"reason", reason}};
    reply(to, false, json_text(response));
  }

  // The caller behind an access token (or the publishable key alone).
  std::optional<std::pair<api::Caller, long long>> resolve(const std::string& token, std::string& reason) {
    // resolve_caller works on HTTP requests, so the token is wrapped in a synthetic GET carrying
    // the publishable key and, when the token is not empty, a bearer Authorization header.
    http::Request probe{bh::verb::get, "/realtime/v1/websocket", 11};
    probe.set("apikey", services_.keys.publishable_key);
    if (!token.empty()) probe.set(bh::field::authorization, "Bearer " + token);
    try {
      api::Caller caller = api::resolve_caller(probe, services_.keys, services_.database, unix_seconds());
      if (caller.needs_second_factor) {
        reason = "second factor required";
        return std::nullopt;
      }
      if (caller.authenticated && !caller.session_alive) {
        reason = "session ended";
        return std::nullopt;
      }
      // Without a numeric exp claim the subscription never expires. For example, exp 5000 is
      // handed to the feed as expires_at 5000.
      long long expires = std::numeric_limits<long long>::max();
      if (auto* exp = caller.claims.if_contains("exp"); exp && exp->is_number()) expires = exp->to_number<long long>();
      return std::make_pair(std::move(caller), expires);
    } catch (const api::ApiException& error) {
      // An API error's message becomes the refusal reason; any other exception is logged and
      // answered with a generic reason.
      reason = error.error.message;
    } catch (const std::exception& error) {
      reason = "could not check the access token";
      log::line("realtime", std::string("Token-Prüfung fehlgeschlagen: ") + error.what());
    }
    return std::nullopt;
  }

  void handle(const Message& message) {
    // On the phoenix topic only heartbeat is answered, and every other event there is ignored.
    if (message.topic == "phoenix") {
      if (message.event == "heartbeat") reply(message, true, "{}");
      return;
    }
    if (message.event == "phx_join") return join(message);
    if (message.event == "phx_leave") {
      leave(message.topic);
      return reply(message, true, "{}");
    }
    if (message.event == "access_token") return refresh(message);
    // Broadcast and presence are not offered; acknowledge so the client does not wait.
    if (!message.ref.empty()) reply(message, true, "{}");
  }

  void leave(const std::string& topic) {
    auto found = channels_.find(topic);
    if (found == channels_.end()) return;
    services_.feed.unsubscribe(found->second.get());
    channels_.erase(found);
  }

  // A rejoin of a topic first drops the old channel, so a refused rejoin leaves that topic
  // unjoined. Listeners are checked one by one, and the first invalid one refuses the whole join.
  // Only after all of them pass is the token resolved. Only a resolved caller stores the channel,
  // cancels the join deadline and subscribes it. The reply echoes each accepted binding.
  void join(const Message& message) {
    leave(message.topic);
    if (channels_.size() >= max_channels) return refuse(message, "too many channels");
    auto channel = std::make_shared<Channel>();
    channel->topic = message.topic;
    // Frames for this channel carry join_ref, or the join's ref when the client sent no join_ref.
    channel->join_ref = message.join_ref.empty() ? message.ref : message.join_ref;
    channel->outbox = weak_from_this();
    channel->json_array_frames = json_arrays_;

    boost::json::array accepted;
    const auto* config = message.payload.if_contains("config");
    const boost::json::value* listeners = config && config->is_object() ? config->as_object().if_contains("postgres_changes") : nullptr;
    // A missing or null postgres_changes entry gives a channel with no bindings.
    if (listeners && !listeners->is_null()) {
      if (!listeners->is_array() || listeners->as_array().size() > max_bindings)
        return refuse(message, "invalid postgres_changes configuration");
      for (const auto& item : listeners->as_array()) {
        if (!item.is_object()) return refuse(message, "invalid postgres_changes configuration");
        const auto& listener = item.as_object();
        Binding binding;
        // Ids count across all channels of this connection, and ids taken by a refused join are
        // not reused.
        binding.id = next_binding_id_++;
        binding.event = text_field(listener, "event");
        binding.table = text_field(listener, "table");
        std::string schema_name = text_field(listener, "schema");
        std::string filter = text_field(listener, "filter");
        if (binding.event != "*" && binding.event != "INSERT" && binding.event != "UPDATE" && binding.event != "DELETE")
          return refuse(message, "invalid event \"" + binding.event + "\"");
        // A missing schema field reads as empty and is refused too.
        if (schema_name != "public") return refuse(message, "invalid schema \"" + schema_name + "\"");
        const schema::Table* table = services_.catalog.table(binding.table);
        const api::Policy* policy = services_.policies.find(binding.table);
        // Same test as captured in triggers.cpp, plus the table must be in the catalog, so only
        // tables that get capture triggers can be bound.
        if (!table || !policy || policy->source_table != binding.table || !policy->select)
          return refuse(message, "unknown table \"" + binding.table + "\"");
        if (!filter.empty()) {
          // Only column=eq.value is understood, split at the first "=eq.". For example,
          // "owner=eq.42" gives column "owner" and value "42"; the column must exist in the table.
          auto equals = filter.find("=eq.");
          if (equals == std::string::npos) return refuse(message, "unsupported filter \"" + filter + "\"");
          binding.filter_column = filter.substr(0, equals);
          binding.filter_value = filter.substr(equals + 4);
          if (!table->column(binding.filter_column))
            return refuse(message, "unknown column \"" + binding.filter_column + "\" in filter");
        }
        boost::json::object echo{{"id", binding.id}, {"event", binding.event}, {"schema", schema_name},
                                 {"table", binding.table}};
        // The filter is echoed exactly as the client sent it.
        if (listener.contains("filter")) echo["filter"] = listener.at("filter");
        accepted.push_back(std::move(echo));
        channel->bindings.push_back(std::move(binding));
      }
    }

    std::string reason;
    auto resolved = resolve(text_field(message.payload, "access_token"), reason);
    if (!resolved) return refuse(message, reason);
    auto caller = std::make_shared<const api::Caller>(std::move(resolved->first));
    // The channel is stored only now, so a rejected token leaves no half-joined channel behind.
    channels_[channel->topic] = channel;
    joined_ = true;
    join_deadline_.cancel();
    services_.feed.subscribe(channel, caller, resolved->second);
    reply(message, true, json_text(boost::json::object{{"postgres_changes", std::move(accepted)}}));
  }

  // Topics that are not joined are ignored. A good token swaps the caller and expiry of the
  // existing subscription and keeps its bindings.
  void refresh(const Message& message) {
    auto found = channels_.find(message.topic);
    if (found == channels_.end()) return;
    std::string reason;
    auto resolved = resolve(text_field(message.payload, "access_token"), reason);
    if (resolved) {
      services_.feed.set_caller(found->second.get(), std::make_shared<const api::Caller>(std::move(resolved->first)),
                                resolved->second);
      return;
    }
    // A bad token ends the channel; the client may join again with a fresh one.
    Message to = message;
    to.join_ref = found->second->join_ref;
    // An empty ref marks these frames as pushes rather than replies to the access_token message.
    to.ref.clear();
    boost::json::object system{{"message", reason}, {"status", "error"}, {"extension", "system"},
                               {"channel", message.topic}};
    send(to, "system", json_text(system));
    send(to, "phx_close", "{}");
    leave(message.topic);
  }

  const RealtimeServices& services_;
  websocket::stream<tcp::socket> ws_;
  asio::steady_timer wake_;
  asio::steady_timer join_deadline_;
  bool joined_ = false;  // on the strand only
  bool json_arrays_;
  // Held until the Connection is destroyed.
  std::unique_ptr<http::ConnectionSlot> slot_;
  std::mutex mutex_;
  // Shared between the feed thread and the executor; never longer than max_queued_messages.
  std::deque<std::shared_ptr<const std::string>> queue_;
  // Never cleared once set; after that push refuses, and write_loop ends once the queue is empty.
  bool closed_ = false;
  std::map<std::string, std::shared_ptr<Channel>> channels_;  // by topic; touched on the strand only
  std::int64_t next_binding_id_ = 1;
};

// The slot keeps the connection counted until the answer is written.
asio::awaitable<void> refuse_upgrade(tcp::socket socket, http::Request request, bh::status status,
                                     std::string body, [[maybe_unused]] std::unique_ptr<http::ConnectionSlot> slot) {
  // Answers the upgrade as plain HTTP without keep-alive, then shuts the socket down in both
  // directions; write errors are ignored.
  http::Response response = http::json_response(request, status, std::move(body));
  response.keep_alive(false);
  co_await bh::async_write(socket, response, asio::as_tuple(asio::use_awaitable));
  beast::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_both, ignored);
}

}  // namespace

void serve_realtime(const RealtimeServices& services, tcp::socket socket, http::Request request,
                    std::unique_ptr<http::ConnectionSlot> slot) {
  auto executor = socket.get_executor();
  std::string apikey;
  std::string vsn = "1.0.0";
  bool path_ok = false;
  // An unparsable target leaves path_ok false and gets the 404.
  if (auto target = boost::urls::parse_origin_form(request.target()); target) {
    path_ok = target->path() == "/realtime/v1/websocket";
    for (auto param : target->params()) {
      if (param.key == "apikey") apikey = param.value;
      else if (param.key == "vsn") vsn = param.value;
    }
  }
  if (!path_ok) {
    asio::co_spawn(executor, refuse_upgrade(std::move(socket), std::move(request), bh::status::not_found,
                                            R"({"message":"Not found"})", std::move(slot)),
                   asio::detached);
    return;
  }
  // The apikey query parameter must match the publishable key exactly; it is compared in constant
  // time.
  if (!crypto::constant_time_equal(apikey, services.keys.publishable_key)) {
    asio::co_spawn(executor, refuse_upgrade(std::move(socket), std::move(request), bh::status::unauthorized,
                                            R"({"message":"Invalid API key"})", std::move(slot)),
                   asio::detached);
    return;
  }
  log::line("realtime", "Verbindung geöffnet");
  // Any vsn other than "1.0.0" selects array frames, and a missing vsn keeps object frames.
  auto connection = std::make_shared<Connection>(services, std::move(socket), vsn != "1.0.0", std::move(slot));
  asio::co_spawn(executor, connection->run(std::move(request)), asio::detached);
}

}  // namespace brixel::feed
