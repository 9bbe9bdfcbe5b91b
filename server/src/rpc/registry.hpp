#pragma once
#include <boost/json.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "api/caller.hpp"
#include "auth/rate_limit.hpp"
#include "db/database.hpp"
#include "schema/schema.hpp"

namespace brixel::rpc {

struct Call {
  const api::Caller& caller;
  db::Session& session;
  const boost::json::object& params;
  const schema::Catalog& catalog;
  std::string client_address;
};

// A limit on calls of a procedure, counted per client address or per signed-in user.
struct AttemptLimit {
  auth::Limit limit;
  enum class Per { client, user } per;
};

// A procedure runs inside one write transaction; it throws ApiException to refuse.
struct Procedure {
  bool anonymous = false;  // callable with the publishable key alone
  std::function<boost::json::value(Call&)> run;
  // Counted before `run`, in a transaction of their own: a refused call stays counted.
  std::vector<AttemptLimit> attempts;
  // Runs after the attempts are counted and before the transaction, outside the database: a
  // check that waits on the network (a name lookup). Throws ApiException to refuse.
  std::function<void(const boost::json::object& params)> check;
};

// Counts a call against the procedure's limits; throws a 429 when one is used up.
void count_attempt(db::Database& database, const Procedure& procedure, const api::Caller& caller,
                   const std::string& client_address);

class Registry {
 public:
  void add(std::string name, Procedure procedure) { procedures_[std::move(name)] = std::move(procedure); }
  const Procedure* find(std::string_view name) const {
    auto found = procedures_.find(std::string(name));
    return found == procedures_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Procedure> procedures_;
};

}  // namespace brixel::rpc
