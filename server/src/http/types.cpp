#include "http/types.hpp"

namespace brixel::http {

Response make_response(const Request& request, beast_http::status status, std::string body,
                       std::string_view content_type) {
  Response response{status, request.version()};
  response.set(beast_http::field::server, "brixel");
  response.set(beast_http::field::content_type, content_type);
  response.keep_alive(request.keep_alive());
  response.body() = std::move(body);
  response.prepare_payload();
  return response;
}

Response json_response(const Request& request, beast_http::status status, std::string body) {
  return make_response(request, status, std::move(body), "application/json; charset=utf-8");
}

}  // namespace brixel::http
