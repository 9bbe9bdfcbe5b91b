/*
 * Answers the REST endpoints under the prefix: it splits the request target into a table or
 * procedure name and a query string, authenticates the caller, then dispatches to a read, a write
 * or a procedure call. Reads are first planned (resource, query, preferences, caller) and then run
 * either on the blocking session interface or, for a plain GET, streamed through the engine's
 * asynchronous reads. Writes run in one write transaction that loads the caller's profile, changes
 * rows, and optionally reads them back by id. Every ApiException or DbError thrown on the way is
 * turned into an error response by error_answer.
 */
#include "rest/rest_api.hpp"

#include <algorithm>
#include <chrono>

#include "api/error.hpp"
#include "db/async_reads.hpp"
#include "rest/request.hpp"
#include "rest/table_writes.hpp"
#include "util/log.hpp"

namespace brixel::rest {

namespace {

namespace bh = http::beast_http;
constexpr std::string_view prefix = "/rest/v1/";

// Whole seconds since the Unix epoch, the clock that authenticate checks the caller's keys
// against.
long long now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// An empty body counts as an empty object, so a request without a body still reaches the handlers
// as `{}`.
boost::json::value parse_body(const http::Request& request) {
  if (request.body().empty()) return boost::json::object();
  boost::system::error_code error;
  auto value = boost::json::parse(request.body(), error);
  if (error) api::fail(400, "PGRST102", "Empty or invalid json", error.message());
  return value;
}

// Shapes rows as the Accept header asks: an array, or one object.
http::Response rows_response(const http::Request& request, const Preferences& preferences,
                             std::string body, std::size_t count, bh::status status,
                             std::optional<long long> total, long long offset) {
  // The rows arrive as a JSON array text; for one object the outer brackets are cut off, which
  // only leaves a single object because count is exactly 1 here.
  if (preferences.single_object) {
    if (count != 1)
      api::fail(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                "The result contains " + std::to_string(count) + " rows");
    body = body.substr(1, body.size() - 2);
  }
  http::Response response = http::json_response(request, status, std::move(body));
  // Content-Range is first-last/total: offset 10 with 5 rows gives "10-14", and with no rows the
  // range is "*"; an unknown total is "*" too.
  std::string range = count == 0 ? "*" : std::to_string(offset) + "-" + std::to_string(offset + static_cast<long long>(count) - 1);
  response.set(bh::field::content_range, range + "/" + (total ? std::to_string(*total) : "*"));
  if (preferences.single_object)
    response.set(bh::field::content_type, "application/vnd.pgrst.object+json; charset=utf-8");
  return response;
}

// A request path after the prefix: the table or procedure name, whether it sits under rpc/, and
// the raw query string.
struct Target {
  bool is_rpc = false;
  std::string name;
  std::string query_string;
};

Target split_target(std::string_view target) {
  auto question = target.find('?');
  std::string_view path = target.substr(0, question);
  Target out;
  if (question != std::string_view::npos) out.query_string = std::string(target.substr(question + 1));
  // The path must begin with the prefix: it is dropped by length without being compared. For
  // "/rest/v1/rpc/f?x=1" this leaves "rpc/f", giving an rpc target named "f" with query "x=1".
  path.remove_prefix(prefix.size());
  if (path.starts_with("rpc/")) {
    out.is_rpc = true;
    path.remove_prefix(4);
  }
  out.name = std::string(path);
  // Names with a slash, such as "a/b", and an empty name are refused here, before the caller is
  // even authenticated.
  if (out.name.empty() || out.name.find('/') != std::string::npos)
    api::fail(404, "PGRST125", "Invalid path specified in request URL");
  return out;
}

// What a read needs before it runs, whichever way it runs.
struct ReadPlan {
  Resource resource;
  Query query;
  Preferences preferences;
  bool head = false;
  api::Caller reader;
};

ReadPlan plan_read(const RestServices& services, const api::Caller& caller, const http::Request& request,
                   const Target& target) {
  // resolve_resource runs first, so an unknown or unreachable table answers 404 or 401 before the
  // query string is parsed.
  ReadPlan read{resolve_resource(services.policies, services.catalog, target.name, caller),
                parse_or_fail(target.query_string), read_preferences(request),
                request.method() == bh::verb::head, caller};
  apply_range_header(request, read.query);
  // The statement reads the caller's organisation, role and rights itself: one round trip,
  // and a role change counts from the next statement on.
  read.reader.profile_in_statement = read.reader.authenticated;
  return read;
}

// A page's limit, capped: what a read's answer may be sized for in advance.
std::size_t expected_rows(const Query& query) {
  // No limit or a negative one gives 0, and a limit of 5000 is capped to 1000, so RowsJson never
  // reserves for more than 1000 rows.
  return static_cast<std::size_t>(std::clamp<long long>(query.limit.value_or(0), 0, 1000));
}

http::Response read_answer(const http::Request& request, const ReadPlan& read, std::string body, std::size_t count,
                           std::optional<long long> total) {
  // HEAD answers carry no rows, only the total (or "*" when no count was asked for).
  if (read.head) {
    http::Response response = http::json_response(request, bh::status::ok, "");
    response.set(bh::field::content_range, "*/" + (total ? std::to_string(*total) : std::string("*")));
    return response;
  }
  return rows_response(request, read.preferences, std::move(body), count, bh::status::ok, total,
                       read.query.offset.value_or(0));
}

// Runs a planned read on the blocking engine interface.
http::Response run_read(const RestServices& services, const http::Request& request, const ReadPlan& read) {
  std::string body;
  std::size_t count = 0;
  std::optional<long long> total;
  // A HEAD request only runs the count, if any; without count=exact it runs no statement at all.
  auto work = [&](db::Session& session) {
    BuildContext context{services.catalog, services.policies, read.reader, services.database.dialect()};
    if (read.preferences.count_exact) {
      SelectPlan counting = services.statements->count(context, read.resource, read.query);
      total = session.query(counting.sql, counting.params).integer(0, 0);
    }
    if (read.head) return;
    SelectPlan plan = services.statements->select(context, read.resource, read.query);
    count = write_rows_json(session, plan, body, expected_rows(read.query));
  };
  // Count and rows must see one snapshot; a plain page is a single statement.
  if (read.preferences.count_exact) services.database.read(work);
  else services.database.read_statements(work);
  return read_answer(request, read, std::move(body), count, total);
}

http::Response read(const RestServices& services, const api::Caller& caller, const http::Request& request,
                    const Target& target) {
  return run_read(services, request, plan_read(services, caller, request, target));
}

http::Response write(const RestServices& services, const api::Caller& caller, const http::Request& request,
                     const Target& target) {
  // Each of these steps can throw a 4xx before the transaction is opened.
  Resource resource = resolve_resource(services.policies, services.catalog, target.name, caller);
  Query query = parse_or_fail(target.query_string);
  Preferences preferences = read_preferences(request);
  // DELETE bodies are never parsed; the other methods need valid JSON.
  boost::json::value body = request.method() == bh::verb::delete_ ? boost::json::value() : parse_body(request);
  bool represent = preferences.returning == Preferences::Return::representation;
  std::string json;
  std::size_t count = 0;
  // A copy, because load_profile fills the caller's profile in from the transaction's session.
  api::Caller writer = caller;
  services.database.write([&](db::Session& session) {
    api::load_profile(writer, session);
    BuildContext context{services.catalog, services.policies, writer, services.database.dialect()};
    std::vector<std::string> ids;
    // Reads the written rows back through the normal read path, restricted to their ids and in id
    // order, which is why the request's own filters and order are dropped from the shape.
    auto read_back = [&] {
      if (!represent) return;
      SelectOptions options;
      options.with_limit = false;
      options.extra_where = ids_condition(resource, ids, options.extra_params);
      options.order_by_ids = ids_json(ids);
      Query shape = query;
      shape.where = {};
      shape.order.clear();
      SelectPlan plan = build_select(context, resource, shape, options);
      count = write_rows_json(session, plan, json);
    };
    switch (request.method()) {
      case bh::verb::post:
        ids = insert_rows(context, session, resource, query, preferences, body);
        read_back();
        break;
      case bh::verb::patch:
        ids = update_rows(context, session, resource, query, body);
        read_back();
        break;
      case bh::verb::delete_:
        ids = rows_to_delete(context, session, resource, query);
        // The read-back must come before the delete, while the rows still exist to be returned.
        read_back();
        delete_ids(session, resource, ids);
        break;
      default:
        api::fail(405, "PGRST117", "Unsupported HTTP method");
    }
    // Without a representation the count is the number of rows touched; it only decides the 406
    // below when represent is set.
    if (!represent) count = ids.size();
    // A single object asked for must be exactly one row, or nothing is written.
    if (preferences.single_object && represent && count != 1)
      api::fail(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                "The result contains " + std::to_string(count) + " rows");
  });
  bh::status status = request.method() == bh::verb::post ? bh::status::created : bh::status::ok;
  if (!represent) {
    // Without a representation a POST answers 201 and PATCH or DELETE 204, each with an empty body
    // and an unknown range.
    http::Response response = http::make_response(request, request.method() == bh::verb::post ? bh::status::created : bh::status::no_content, "", "application/json");
    response.set(bh::field::content_range, "*/*");
    return response;
  }
  return rows_response(request, preferences, std::move(json), count, status, std::nullopt, 0);
}

http::Response call_procedure(const RestServices& services, const api::Caller& caller,
                              const http::Incoming& incoming, const Target& target) {
  const http::Request& request = incoming.message;
  // The order of checks: unknown procedure 404, anonymous caller on a non-anonymous procedure 401,
  // then a body that must be a JSON object.
  const rpc::Procedure* procedure = services.procedures.find(target.name);
  if (!procedure)
    api::fail(404, "PGRST202",
              "Could not find the function public." + target.name + " in the schema cache");
  if (!caller.authenticated && !procedure->anonymous)
    api::fail(401, "42501", "permission denied for function " + target.name);
  boost::json::value body = parse_body(request);
  if (!body.is_object()) api::fail(400, "PGRST102", "Empty or invalid json");
  // Runs before the procedure's own check, so it is reached even for calls that check then
  // refuses.
  rpc::count_attempt(services.database, *procedure, caller, incoming.client_address);
  // check runs outside the transaction, on the raw body.
  if (procedure->check) procedure->check(body.as_object());
  boost::json::value result;
  // A serializable write transaction; the caller's profile is loaded inside it, as for table
  // writes.
  services.database.write_serializable([&](db::Session& session) {
    api::Caller current = caller;
    api::load_profile(current, session);
    rpc::Call call{current, session, body.as_object(), services.catalog, incoming.client_address};
    result = procedure->run(call);
  });
  // Only reached once the transaction returned without throwing.
  if (services.after_procedure) services.after_procedure(target.name);
  if (result.is_null()) return http::json_response(request, bh::status::ok, "null");
  return http::json_response(request, bh::status::ok, boost::json::serialize(result));
}

// The answer to a refused request or a failed statement.
http::Response error_answer(const RestServices& services, const http::Request& request, std::exception_ptr failure) {
  // Rethrowing the stored exception lets one function sort failures by type.
  try {
    std::rethrow_exception(failure);
  } catch (const api::ApiException& error) {
    return api::error_response(request, error.error);
  } catch (const db::DbError& error) {
    api::ApiError answer = api::from_db_error(error);
    // A check that explains itself answers in the product's words; the engine's stay in details.
    if (const schema::Check* check = services.catalog.check(error.constraint); check && !check->message.empty()) {
      answer.details = answer.message;
      answer.message = check->message;
    }
    return api::error_response(request, answer);
  }
}

}  // namespace

// Only ApiException and DbError are turned into answers here; any other exception leaves this
// function.
http::Response handle_rest(const RestServices& services, const http::Incoming& incoming) {
  const http::Request& request = incoming.message;
  try {
    Target target = split_target(request.target());
    api::Caller caller = api::authenticate(request, services.keys, now_seconds());
    if (target.is_rpc) {
      if (request.method() != bh::verb::post) api::fail(405, "PGRST117", "Unsupported HTTP method");
      return call_procedure(services, caller, incoming, target);
    }
    if (request.method() == bh::verb::get || request.method() == bh::verb::head)
      return read(services, caller, request, target);
    return write(services, caller, request, target);
  } catch (const api::ApiException&) {
    return error_answer(services, request, std::current_exception());
  } catch (const db::DbError&) {
    return error_answer(services, request, std::current_exception());
  }
}

// Only a GET on a table, with an engine that offers async_reads, takes the asynchronous path;
// HEAD, writes and rpc calls go through handle_rest.
boost::asio::awaitable<http::Response> handle_rest_awaited(const RestServices& services,
                                                           const http::Incoming& incoming) {
  const http::Request& request = incoming.message;
  db::AsyncReads* reads = services.database.async_reads();
  // Plain reads (one statement, no count) wait without blocking the loop; the rest blocks.
  if (!reads || request.method() != bh::verb::get) co_return handle_rest(services, incoming);
  std::exception_ptr failure;
  try {
    Target target = split_target(request.target());
    // An rpc target is handed back whole; handle_rest splits the path again.
    if (target.is_rpc) co_return handle_rest(services, incoming);
    api::Caller caller = api::authenticate(request, services.keys, now_seconds());
    ReadPlan read = plan_read(services, caller, request, target);
    // Count and rows must see one snapshot: two statements in one transaction.
    if (read.preferences.count_exact) co_return run_read(services, request, read);
    BuildContext context{services.catalog, services.policies, read.reader, services.database.dialect()};
    SelectPlan plan = services.statements->select(context, read.resource, read.query);
    std::string body;
    RowsJson rows(plan, body, expected_rows(read.query));
    // Rows are fed to RowsJson one by one as they arrive; finish then closes the array and gives
    // the row count. No total exists on this path.
    co_await reads->stream(plan.sql, plan.params, std::ref(rows));
    std::size_t count = rows.finish();
    co_return read_answer(request, read, std::move(body), count, std::nullopt);
  } catch (const api::ApiException&) {
    // The exception is kept and answered after the try block.
    failure = std::current_exception();
  } catch (const db::DbError&) {
    failure = std::current_exception();
  }
  co_return error_answer(services, request, failure);
}

}  // namespace brixel::rest
