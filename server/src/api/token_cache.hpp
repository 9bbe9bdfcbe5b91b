#pragma once
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "api/caller.hpp"

namespace brixel::api {

// Callers of bearer tokens whose signature was verified, keyed by the whole token text and
// the secret, so a repeated token skips the HMAC and the JSON parse. Entries hold only
// until the token's `exp`; the table is bounded and forgets everything when it is full.
class TokenCache {
 public:
  explicit TokenCache(std::size_t capacity = 4096) : capacity_(capacity) {}
  std::optional<Caller> find(std::string_view token, const std::string& secret, long long now_seconds) const;
  void remember(std::string_view token, const std::string& secret, double expires, const Caller& caller);

 private:
  struct Entry {
    std::string secret;
    double expires = 0;
    std::shared_ptr<const Caller> caller;
  };
  std::size_t capacity_;
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace brixel::api
