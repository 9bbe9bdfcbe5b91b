#pragma once
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "rest/request.hpp"
#include "rest/sql_builder.hpp"

// Inserts, upserts, updates and deletes under the row policies. Each returns
// the primary keys of the rows it touched, in order.
namespace brixel::rest {

std::vector<std::string> insert_rows(const BuildContext& context, db::Session& session,
                                     const Resource& resource, const Query& query,
                                     const Preferences& preferences, const boost::json::value& body);
std::vector<std::string> update_rows(const BuildContext& context, db::Session& session,
                                     const Resource& resource, const Query& query,
                                     const boost::json::value& body);
// Rows the caller may delete under these filters (nothing is deleted yet).
std::vector<std::string> rows_to_delete(const BuildContext& context, db::Session& session,
                                        const Resource& resource, const Query& query);
void delete_ids(db::Session& session, const Resource& resource, const std::vector<std::string>& ids);

// `{t}.pk IN (…)` with its parameters, for reading the touched rows back.
std::string ids_condition(const Resource& resource, const std::vector<std::string>& ids, db::Params& params);
std::string ids_json(const std::vector<std::string>& ids);

}  // namespace brixel::rest
