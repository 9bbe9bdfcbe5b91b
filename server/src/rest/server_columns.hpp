#pragma once
#include <boost/json.hpp>
#include <string>

#include "api/policy.hpp"

// The columns a policy lets only the server write (who and when), applied to the rows and
// values of a write before anything else looks at them.
namespace brixel::rest {

struct ServerValues {
  std::string user_id;  // the caller; empty stores null
  std::string now;      // one instant for the whole request
  // Decides which columns spare the caller (ServerColumn::exempt); none: every column applies.
  const api::Caller* caller = nullptr;
};

// The client's row without the server's columns.
boost::json::object client_columns(const api::Policy& policy, const ServerValues& server,
                                   const boost::json::object& row);
// The columns an insert by this caller takes from the server.
std::vector<std::string> insert_server_columns(const api::Policy& policy, const ServerValues& server);
// A row to insert: the client's columns plus the server's.
boost::json::object insert_values(const api::Policy& policy, const ServerValues& server,
                                  const boost::json::object& row);
// The values of an update: the client's columns plus the server's. Nothing when the client
// writes none of its own columns.
boost::json::object update_values(const api::Policy& policy, const ServerValues& server,
                                  const boost::json::object& values);

}  // namespace brixel::rest
