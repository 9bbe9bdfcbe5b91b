#pragma once
#include <boost/beast/http.hpp>
#include <string>

namespace brixel::http {

namespace beast_http = boost::beast::http;
using Request = beast_http::request<beast_http::string_body>;
using Response = beast_http::response<beast_http::string_body>;

// A request as handlers see it: the parsed message plus the peer's address.
struct Incoming {
  Request message;
  std::string client_address;
};

Response make_response(const Request& request, beast_http::status status, std::string body,
                       std::string_view content_type);
Response json_response(const Request& request, beast_http::status status, std::string body);

}  // namespace brixel::http
