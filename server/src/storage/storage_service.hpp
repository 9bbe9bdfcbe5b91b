#pragma once
#include <cstdint>
#include <string>

#include "api/caller.hpp"
#include "db/database.hpp"
#include "http/types.hpp"
#include "storage/object_store.hpp"

namespace brixel::storage {

struct StorageService {
  db::Database& database;
  ObjectStore& store;
  const api::Keys& keys;
  std::string signing_secret;
  std::string public_url;  // the configured address; signed addresses never follow a request's Host
  std::uint64_t quota_bytes = default_quota_mb * 1024 * 1024;  // per organisation

  static constexpr std::uint64_t default_quota_mb = 5 * 1024;
};

// The per-organisation quota: `option_mb` when set, else BRIXEL_STORAGE_QUOTA_MB, else the default.
std::uint64_t quota_bytes(std::uint64_t option_mb);

// Signed addresses name one method, one bucket and one key, and expire.
std::string signature(const std::string& secret, std::string_view method, std::string_view bucket,
                      std::string_view key, long long expires);
std::string signed_url(const StorageService& service, std::string_view method, const std::string& bucket,
                       const std::string& key, long long expires);

// Answers the signed addresses under /files/v1/<bucket>/<key> (PUT uploads, GET downloads).
http::Response handle_file(const StorageService& service, const http::Incoming& incoming);

// Answers a browser's CORS preflight for `methods` (any origin: sessions travel as bearer tokens).
http::Response cors_preflight(const http::Request& request, std::string_view methods);

// Moves the organisation's byte counter of an organisation bucket's key.
void count_bytes(db::Database& database, const std::string& bucket, const std::string& key, std::int64_t delta);
// Moves the counter by `delta` unless that takes it beyond `quota`; false: refused, nothing counted.
// Objects outside organisation buckets and shrinking replacements always fit.
bool reserve_bytes(db::Database& database, const std::string& bucket, const std::string& key, std::int64_t delta,
                   std::uint64_t quota);

}  // namespace brixel::storage
