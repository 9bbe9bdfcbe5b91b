#pragma once
#include <functional>
#include <string>
#include <vector>

#include "http/types.hpp"

namespace brixel::http {

// Dispatches by path prefix; the first matching route answers.
class Router {
 public:
  using Handler = std::function<Response(const Incoming&)>;

  void add(std::string prefix, Handler handler);
  void fallback(Handler handler) { fallback_ = std::move(handler); }
  Response dispatch(const Incoming& incoming) const;

 private:
  struct Route {
    std::string prefix;
    Handler handler;
  };
  std::vector<Route> routes_;
  Handler fallback_;
};

std::string_view path_of(std::string_view target);

}  // namespace brixel::http
