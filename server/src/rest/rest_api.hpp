#pragma once
#include <boost/asio/awaitable.hpp>
#include <functional>
#include <memory>

#include "api/caller.hpp"
#include "api/policy.hpp"
#include "db/database.hpp"
#include "http/types.hpp"
#include "rest/statement_cache.hpp"
#include "rpc/registry.hpp"
#include "schema/schema.hpp"

namespace brixel::rest {

struct RestServices {
  db::Database& database;
  const schema::Catalog& catalog;
  const api::PolicySet& policies;
  const api::Keys& keys;
  const rpc::Registry& procedures;
  // Runs after a procedure's transaction committed, outside it: effects a procedure may not
  // have itself, since PostgreSQL may run it twice (removing stored objects).
  std::function<void(std::string_view procedure)> after_procedure;
  // Read statements by query shape; shared by copies of these services.
  std::shared_ptr<StatementCache> statements = std::make_shared<StatementCache>();
};

// Answers /rest/v1/… : table reads and writes and /rpc/ procedures.
http::Response handle_rest(const RestServices& services, const http::Incoming& incoming);
// The same, awaited on the calling loop: a plain read waits for its rows without blocking it
// where the engine allows (see db::AsyncReads); everything else is handle_rest.
boost::asio::awaitable<http::Response> handle_rest_awaited(const RestServices& services,
                                                           const http::Incoming& incoming);

}  // namespace brixel::rest
