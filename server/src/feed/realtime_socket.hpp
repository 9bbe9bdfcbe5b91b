#pragma once
#include <boost/asio/ip/tcp.hpp>

#include "api/caller.hpp"
#include "db/database.hpp"
#include "feed/feed.hpp"
#include "http/types.hpp"
#include "schema/schema.hpp"

namespace brixel::feed {

struct RealtimeServices {
  ChangeFeed& feed;
  db::Database& database;
  const schema::Catalog& catalog;
  const api::Keys& keys;
};

// Takes over an upgraded socket on /realtime/v1/websocket and speaks the channel protocol:
// join with `postgres_changes` listeners and an access token, heartbeats, token refresh, leave.
void serve_realtime(const RealtimeServices& services, boost::asio::ip::tcp::socket socket,
                    http::Request request);

}  // namespace brixel::feed
