#include "api/error.hpp"

#include <boost/json.hpp>

namespace brixel::api {

void fail(unsigned status, std::string code, std::string message, std::string details,
          std::string hint) {
  throw ApiException(ApiError{status, std::move(code), std::move(message), std::move(details),
                              std::move(hint)});
}

namespace {
constexpr const char* too_complex_code = "54001";
constexpr const char* too_complex_message = "query is too complex";
}  // namespace

void fail_too_complex(std::string details) { fail(400, too_complex_code, too_complex_message, std::move(details)); }

ApiError from_db_error(const db::DbError& error) {
  unsigned status = 400;
  const std::string& code = error.code;
  // Program limits (class 54): the engine's own wording names its settings, not the query.
  if (code.starts_with("54")) return ApiError{400, too_complex_code, too_complex_message, {}, {}};
  if (code == "23505" || code == "23503") status = 409;
  else if (code == "42501") status = 403;
  // Busy, in conflict, or the connection to the database lost: worth asking again.
  else if (code == "55P03" || code == "40001" || code == "40P01" || code.starts_with("08") || code.starts_with("57P"))
    status = 503;
  else if (code.starts_with("XX") || code.starts_with("58")) status = 500;
  return ApiError{status, code, error.message, error.details, error.hint};
}

http::Response error_response(const http::Request& request, const ApiError& error) {
  boost::json::object body;
  body["code"] = error.code;
  body["details"] = error.details.empty() ? boost::json::value(nullptr) : boost::json::value(error.details);
  body["hint"] = error.hint.empty() ? boost::json::value(nullptr) : boost::json::value(error.hint);
  body["message"] = error.message;
  return http::json_response(request, static_cast<http::beast_http::status>(error.status),
                             boost::json::serialize(body));
}

}  // namespace brixel::api
