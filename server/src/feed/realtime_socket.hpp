#pragma once
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <memory>

#include "api/caller.hpp"
#include "api/policy.hpp"
#include "db/database.hpp"
#include "feed/feed.hpp"
#include "http/connections.hpp"
#include "http/types.hpp"
#include "schema/schema.hpp"

namespace brixel::feed {

struct RealtimeServices {
  ChangeFeed& feed;
  db::Database& database;
  const schema::Catalog& catalog;
  const api::PolicySet& policies;
  const api::Keys& keys;
  std::chrono::seconds join_timeout{30};  // a socket that joins no channel by then is closed
};

// Takes over an upgraded socket on /realtime/v1/websocket and speaks the channel protocol:
// join with `postgres_changes` listeners and an access token, heartbeats, token refresh, leave.
void serve_realtime(const RealtimeServices& services, boost::asio::ip::tcp::socket socket,
                    http::Request request, std::unique_ptr<http::ConnectionSlot> slot);

}  // namespace brixel::feed
