#pragma once
#include <boost/asio/awaitable.hpp>
#include <functional>
#include <string>
#include <vector>

#include "http/types.hpp"

namespace brixel::http {

// Dispatches by path prefix; the first matching route answers. A route's handler either
// answers at once (blocking its loop while it works) or is awaited on the loop.
class Router {
 public:
  using Handler = std::function<Response(const Incoming&)>;
  using AwaitedHandler = std::function<boost::asio::awaitable<Response>(const Incoming&)>;

  void add(std::string prefix, Handler handler);
  void add_awaited(std::string prefix, AwaitedHandler handler);
  void fallback(Handler handler) { fallback_ = std::move(handler); }
  boost::asio::awaitable<Response> dispatch(const Incoming& incoming) const;

 private:
  struct Route {
    std::string prefix;
    Handler handler;
    AwaitedHandler awaited;
  };
  std::vector<Route> routes_;
  Handler fallback_;
};

std::string_view path_of(std::string_view target);

}  // namespace brixel::http
