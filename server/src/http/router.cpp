#include "http/router.hpp"

namespace brixel::http {

std::string_view path_of(std::string_view target) { return target.substr(0, target.find('?')); }

void Router::add(std::string prefix, Handler handler) {
  routes_.push_back({std::move(prefix), std::move(handler), nullptr});
}

void Router::add_awaited(std::string prefix, AwaitedHandler handler) {
  routes_.push_back({std::move(prefix), nullptr, std::move(handler)});
}

boost::asio::awaitable<Response> Router::dispatch(const Incoming& incoming) const {
  std::string_view path = path_of(incoming.message.target());
  for (const auto& route : routes_) {
    if (path.starts_with(route.prefix) &&
        (path.size() == route.prefix.size() || route.prefix.ends_with('/') ||
         path[route.prefix.size()] == '/')) {
      if (route.awaited) co_return co_await route.awaited(incoming);
      co_return route.handler(incoming);
    }
  }
  if (fallback_) co_return fallback_(incoming);
  co_return json_response(incoming.message, beast_http::status::not_found,
                       R"({"message":"Not found"})");
}

}  // namespace brixel::http
