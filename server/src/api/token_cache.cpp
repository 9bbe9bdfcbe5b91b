#include "api/token_cache.hpp"

#include <mutex>

#include "util/crypto.hpp"

namespace brixel::api {

std::optional<Caller> TokenCache::find(std::string_view token, const std::string& secret,
                                       long long now_seconds) const {
  std::shared_lock lock(mutex_);
  auto found = entries_.find(std::string(token));
  if (found == entries_.end() || found->second.expires <= static_cast<double>(now_seconds) ||
      !crypto::constant_time_equal(found->second.secret, secret))
    return std::nullopt;
  return *found->second.caller;
}

void TokenCache::remember(std::string_view token, const std::string& secret, double expires,
                          const Caller& caller) {
  std::unique_lock lock(mutex_);
  if (entries_.size() >= capacity_) entries_.clear();
  entries_.insert_or_assign(std::string(token), Entry{secret, expires, std::make_shared<const Caller>(caller)});
}

}  // namespace brixel::api
