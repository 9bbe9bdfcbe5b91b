#include "storage/storage_service.hpp"

#include <boost/url.hpp>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "storage/buckets.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"

namespace brixel::storage {

namespace {

namespace bh = http::beast_http;

long long unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string percent_encoded(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

http::Response plain_error(const http::Request& request, bh::status status, std::string_view message) {
  boost::json::object body{{"error", message}};
  http::Response response = http::json_response(request, status, boost::json::serialize(body));
  response.set(bh::field::access_control_allow_origin, "*");
  return response;
}

}  // namespace

std::string signature(const std::string& secret, std::string_view method, std::string_view bucket,
                      std::string_view key, long long expires) {
  std::string message = "brixel-storage\n" + std::string(method) + "\n" + std::string(bucket) + "\n" +
                        std::string(key) + "\n" + std::to_string(expires);
  return crypto::base64url_encode(crypto::hmac_sha256(secret, message));
}

std::string signed_url(const StorageService& service, std::string_view method, const std::string& bucket,
                       const std::string& key, long long expires) {
  std::string base = service.public_url;
  while (base.ends_with('/')) base.pop_back();
  return base + "/files/v1/" + percent_encoded(bucket) + "/" + percent_encoded(key) + "?method=" +
         std::string(method) + "&expires=" + std::to_string(expires) + "&signature=" +
         signature(service.signing_secret, method, bucket, key, expires);
}

http::Response cors_preflight(const http::Request& request, std::string_view methods) {
  http::Response response = http::make_response(request, bh::status::no_content, "", "text/plain");
  response.set(bh::field::access_control_allow_origin, "*");
  response.set(bh::field::access_control_allow_methods, methods);
  auto asked = request.find(bh::field::access_control_request_headers);
  response.set(bh::field::access_control_allow_headers,
               asked != request.end() ? std::string(asked->value())
                                      : std::string("authorization, apikey, content-type, x-client-info"));
  response.set(bh::field::access_control_max_age, "86400");
  return response;
}

std::uint64_t quota_bytes(std::uint64_t option_mb) {
  std::uint64_t megabytes = option_mb;
  if (const char* value = std::getenv("BRIXEL_STORAGE_QUOTA_MB"); !megabytes && value && *value) {
    auto [end, error] = std::from_chars(value, value + std::strlen(value), megabytes);
    if (error != std::errc() || *end) throw std::runtime_error("BRIXEL_STORAGE_QUOTA_MB ist keine Zahl");
  }
  return (megabytes ? megabytes : StorageService::default_quota_mb) * 1024 * 1024;
}

namespace {

// The organisation an object of an organisation bucket counts for; empty for other buckets.
std::string counted_organization(const std::string& bucket_name, const std::string& key) {
  const Bucket* bucket = find_bucket(bucket_name);
  if (!bucket || bucket->owner != Owner::organization) return {};
  return key.substr(0, key.find('/'));
}

}  // namespace

bool reserve_bytes(db::Database& database, const std::string& bucket, const std::string& key, std::int64_t delta,
                   std::uint64_t quota) {
  std::string organization = counted_organization(bucket, key);
  if (organization.empty() || delta <= 0) {
    count_bytes(database, bucket, key, delta);
    return true;
  }
  bool fits = false;
  database.write([&](db::Session& session) {
    auto bytes = static_cast<double>(delta);
    fits = session
               .query("UPDATE organizations SET storage_used_bytes = storage_used_bytes + ? "
                      "WHERE id = ? AND storage_used_bytes + ? <= ?",
                      {bytes, organization, bytes, static_cast<double>(quota)})
               .changes == 1;
  });
  return fits;
}

void count_bytes(db::Database& database, const std::string& bucket_name, const std::string& key, std::int64_t delta) {
  std::string organization = counted_organization(bucket_name, key);
  if (organization.empty() || delta == 0) return;
  try {
    database.write([&](db::Session& session) {
      session.query(
          "UPDATE organizations SET storage_used_bytes = CASE WHEN storage_used_bytes + ? < 0 THEN 0 "
          "ELSE storage_used_bytes + ? END WHERE id = ?",
          {static_cast<double>(delta), static_cast<double>(delta), organization});
    });
  } catch (const std::exception& error) {
    log::line("storage", std::string("Speicherzähler nicht fortgeschrieben: ") + error.what());
  }
}

http::Response handle_file(const StorageService& service, const http::Incoming& incoming) {
  const http::Request& request = incoming.message;
  if (request.method() == bh::verb::options) return cors_preflight(request, "GET, HEAD, PUT, OPTIONS");
  bool is_put = request.method() == bh::verb::put;
  bool is_get = request.method() == bh::verb::get || request.method() == bh::verb::head;
  if (!is_put && !is_get) return plain_error(request, bh::status::method_not_allowed, "Methode nicht erlaubt");

  auto target = boost::urls::parse_origin_form(request.target());
  if (!target) return plain_error(request, bh::status::bad_request, "Ungültige Adresse");
  std::string path = target->path();
  constexpr std::string_view root = "/files/v1/";
  if (!path.starts_with(root)) return plain_error(request, bh::status::not_found, "Datei nicht gefunden");
  path = path.substr(root.size());
  auto slash = path.find('/');
  if (slash == std::string::npos) return plain_error(request, bh::status::not_found, "Datei nicht gefunden");
  std::string bucket_name = path.substr(0, slash);
  std::string key = path.substr(slash + 1);
  std::string method, expires_text, given;
  for (auto param : target->params()) {
    if (param.key == "method") method = param.value;
    else if (param.key == "expires") expires_text = param.value;
    else if (param.key == "signature") given = param.value;
  }
  const Bucket* bucket = find_bucket(bucket_name);
  long long expires = 0;
  try {
    expires = std::stoll(expires_text);
  } catch (const std::exception&) {
    expires = 0;
  }
  if (!bucket || !valid_key(key) || method != (is_put ? "PUT" : "GET") || expires <= 0 ||
      !crypto::constant_time_equal(given, signature(service.signing_secret, method, bucket_name, key, expires)))
    return plain_error(request, bh::status::forbidden, "Signatur ungültig");
  if (expires < unix_seconds()) return plain_error(request, bh::status::forbidden, "Adresse abgelaufen");

  if (is_put) {
    std::string type = media_type(request[bh::field::content_type]);
    if (type.empty()) type = "application/octet-stream";
    if (!bucket->content_types.contains(type))
      return plain_error(request, bh::status::unsupported_media_type, "Dateityp nicht erlaubt: " + type);
    if (request.body().size() > bucket->max_bytes)
      return plain_error(request, bh::status::payload_too_large, "Datei zu groß");
    // The bytes are counted before they are written, so uploads at the same time cannot
    // pass the quota together.
    auto size = [](std::optional<std::uint64_t> bytes) { return static_cast<std::int64_t>(bytes.value_or(0)); };
    std::int64_t replaced = size(service.store.size(bucket_name, key));
    std::int64_t delta = static_cast<std::int64_t>(request.body().size()) - replaced;
    if (!reserve_bytes(service.database, bucket_name, key, delta, service.quota_bytes))
      return plain_error(request, bh::status::payload_too_large,
                         "Speicherplatz des Betriebs ist voll (" +
                             std::to_string(service.quota_bytes / (1024 * 1024)) +
                             " MB). Bitte nicht mehr benötigte Dateien löschen.");
    std::optional<std::uint64_t> previous;
    try {
      previous = service.store.put(bucket_name, key, request.body(), type);
    } catch (...) {
      count_bytes(service.database, bucket_name, key, -delta);
      throw;
    }
    // Another upload may have replaced the object in between.
    count_bytes(service.database, bucket_name, key, replaced - size(previous));
    http::Response response = http::json_response(request, bh::status::ok, boost::json::serialize(boost::json::object{{"Key", bucket_name + "/" + key}}));
    response.set(bh::field::access_control_allow_origin, "*");
    return response;
  }

  auto object = service.store.get(bucket_name, key);
  if (!object) return plain_error(request, bh::status::not_found, "Datei nicht gefunden");
  // Served only as a type the bucket accepts; never sniffed, never run as a page.
  std::string type = bucket->content_types.contains(object->content_type) ? object->content_type
                                                                          : "application/octet-stream";
  http::Response response = http::make_response(request, bh::status::ok, std::move(object->bytes), type);
  response.set(bh::field::access_control_allow_origin, "*");
  response.set("X-Content-Type-Options", "nosniff");
  response.set("Content-Security-Policy", "default-src 'none'; sandbox");
  bool inline_view = type.starts_with("image/") || type == "application/pdf";
  std::string filename = key.substr(key.rfind('/') + 1);
  std::string safe_name;
  for (char c : filename) safe_name += (c == '"' || static_cast<unsigned char>(c) >= 0x80) ? '_' : c;
  response.set(bh::field::content_disposition,
               std::string(inline_view ? "inline" : "attachment") + "; filename=\"" + safe_name + "\"");
  response.set(bh::field::cache_control, "private, max-age=" + std::to_string(std::max(0LL, expires - unix_seconds())));
  if (request.method() == bh::verb::head) {
    response.content_length(response.body().size());
    response.body().clear();
  }
  return response;
}

}  // namespace brixel::storage
