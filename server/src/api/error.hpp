#pragma once
#include <string>

#include "db/database.hpp"
#include "http/types.hpp"

namespace brixel::api {

// An error as the data API answers it: HTTP status plus PostgREST's JSON body.
struct ApiError {
  unsigned status = 400;
  std::string code;
  std::string message;
  std::string details;
  std::string hint;
};

[[noreturn]] void fail(unsigned status, std::string code, std::string message,
                       std::string details = {}, std::string hint = {});
// A query beyond what the engines run (nesting, width, bound values): 400, the same answer
// whether the planner or the engine finds it.
[[noreturn]] void fail_too_complex(std::string details = {});
ApiError from_db_error(const db::DbError& error);
http::Response error_response(const http::Request& request, const ApiError& error);

}  // namespace brixel::api

namespace brixel::api {
struct ApiException : std::exception {
  explicit ApiException(ApiError e) : error(std::move(e)) {}
  const char* what() const noexcept override { return error.message.c_str(); }
  ApiError error;
};
}  // namespace brixel::api
