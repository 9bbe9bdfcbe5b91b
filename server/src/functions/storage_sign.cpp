#include <boost/json.hpp>
#include <chrono>
#include <cmath>
#include <map>

#include "api/error.hpp"
#include "functions/functions_api.hpp"
#include "http/router.hpp"
#include "storage/buckets.hpp"
#include "util/log.hpp"

namespace brixel::functions {

namespace {

namespace bh = http::beast_http;
using storage::Action;

constexpr long long upload_lifetime = 3600;
constexpr long long max_download_lifetime = 7 * 24 * 3600;

long long unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct Refusal {
  bh::status status;
  std::string message;
};

[[noreturn]] void refuse(bh::status status, std::string message) { throw Refusal{status, std::move(message)}; }

http::Response answer(const http::Request& request, bh::status status, const boost::json::object& body) {
  http::Response response = http::json_response(request, status, boost::json::serialize(body));
  response.set(bh::field::access_control_allow_origin, "*");
  return response;
}

std::string text(const boost::json::object& body, std::string_view name) {
  const auto* value = body.if_contains(name);
  if (!value || value->is_null()) return {};
  if (!value->is_string()) refuse(bh::status::bad_request, "Ungültiger Wert für " + std::string(name));
  return std::string(value->as_string());
}

// `expiresIn`: whole seconds from one second to seven days; an hour when absent.
long long download_lifetime(const boost::json::object& body) {
  const auto* value = body.if_contains("expiresIn");
  if (!value || value->is_null()) return 3600;
  double seconds = 0;
  if (value->is_int64()) seconds = static_cast<double>(value->as_int64());
  else if (value->is_uint64()) seconds = static_cast<double>(value->as_uint64());
  else if (value->is_double()) seconds = value->as_double();
  else refuse(bh::status::bad_request, "Ungültige Gültigkeitsdauer");
  if (!(seconds >= 1 && seconds <= static_cast<double>(max_download_lifetime)) || seconds != std::floor(seconds))
    refuse(bh::status::bad_request, "Ungültige Gültigkeitsdauer: ganze Sekunden von 1 bis " +
                                        std::to_string(max_download_lifetime) + " erwartet");
  return static_cast<long long>(seconds);
}

// A key inside the caller's own area of the bucket.
void check_key(const storage::Bucket& bucket, const api::Caller& caller, const std::string& key) {
  if (!storage::valid_key(key)) refuse(bh::status::bad_request, "Ungültiger Pfad");
  std::string owner = storage::owner_segment(bucket, caller);
  if (!owner.empty() && !key.starts_with(owner + "/"))
    refuse(bh::status::forbidden, "Kein Zugriff auf diesen Pfad");
}

// A prefix is a key, optionally ending in '/', or just the owner's segment.
std::string checked_prefix(const storage::Bucket& bucket, const api::Caller& caller, std::string prefix) {
  std::string owner = storage::owner_segment(bucket, caller);
  if (!owner.empty() && prefix == owner) prefix += "/";
  std::string as_key = prefix.ends_with('/') ? prefix.substr(0, prefix.size() - 1) : prefix;
  if (!storage::valid_key(as_key)) refuse(bh::status::bad_request, "Ungültiger Präfix");
  if (!owner.empty() && !prefix.starts_with(owner + "/"))
    refuse(bh::status::forbidden, "Kein Zugriff auf diesen Pfad");
  return prefix;
}

boost::json::object storage_sign(const storage::StorageService& service, const api::Caller& caller,
                                 const boost::json::object& body) {
  std::string action_name = text(body, "action");
  static const std::map<std::string, Action, std::less<>> actions = {
      {"put", Action::put}, {"get", Action::get}, {"delete", Action::remove},
      {"list", Action::list}, {"deletePrefix", Action::remove_prefix}};
  auto action_entry = actions.find(action_name);
  if (action_entry == actions.end()) refuse(bh::status::bad_request, "Unbekannte Aktion: " + action_name);
  Action action = action_entry->second;
  std::string bucket_name = text(body, "bucket");
  const storage::Bucket* bucket = storage::find_bucket(bucket_name);
  if (!bucket) refuse(bh::status::bad_request, "Unbekannter Bucket: " + bucket_name);
  // Reads through share links need the share rules of the public project page.
  if (body.contains("shareToken") && !body.at("shareToken").is_null())
    refuse(bh::status::forbidden, "Freigabe-Links werden hier noch nicht unterstützt");
  if (!caller.authenticated) refuse(bh::status::unauthorized, "Nicht angemeldet");
  if (!storage::allowed(*bucket, action, caller)) refuse(bh::status::forbidden, "Keine Berechtigung für diese Aktion");

  if (action == Action::list || action == Action::remove_prefix) {
    std::string prefix = text(body, "prefix");
    if (prefix.empty()) refuse(bh::status::bad_request, "Präfix fehlt");
    prefix = checked_prefix(*bucket, caller, prefix);
    auto keys = service.store.list(bucket->name, prefix);
    if (action == Action::list) {
      boost::json::array out;
      for (auto& key : keys) out.emplace_back(key);
      return {{"keys", std::move(out)}};
    }
    std::int64_t freed = 0, deleted = 0;
    for (const auto& key : keys)
      if (auto size = service.store.remove(bucket->name, key)) {
        freed += static_cast<std::int64_t>(*size);
        ++deleted;
      }
    storage::count_bytes(service.database, bucket->name, prefix, -freed);
    return {{"deleted", deleted}};
  }

  std::string key = text(body, "path");
  if (key.empty()) refuse(bh::status::bad_request, "Pfad fehlt");
  check_key(*bucket, caller, key);
  if (action == Action::remove) {
    auto size = service.store.remove(bucket->name, key);
    if (size) storage::count_bytes(service.database, bucket->name, key, -static_cast<std::int64_t>(*size));
    return {{"deleted", size ? 1 : 0}};
  }
  // Uploads get a fixed lifetime; a download's may be chosen.
  long long lifetime = download_lifetime(body);
  if (action == Action::put) lifetime = upload_lifetime;
  return {{"url", storage::signed_url(service, action == Action::put ? "PUT" : "GET", bucket->name, key,
                                      unix_seconds() + lifetime)}};
}

}  // namespace

http::Response handle_functions(const storage::StorageService& service, const http::Incoming& incoming) {
  const http::Request& request = incoming.message;
  std::string_view path = http::path_of(request.target());
  std::string_view name = path.substr(std::min(path.size(), std::string_view("/functions/v1/").size()));
  if (request.method() == bh::verb::options) return storage::cors_preflight(request, "POST, OPTIONS");
  if (name != "storage-sign") return answer(request, bh::status::not_found, {{"error", "Unbekannte Funktion"}});
  if (request.method() != bh::verb::post) return answer(request, bh::status::method_not_allowed, {{"error", "Nur POST"}});
  try {
    api::Caller caller;
    try {
      caller = api::resolve_caller(request, service.keys, service.database, unix_seconds());
    } catch (const api::ApiException& error) {
      refuse(bh::status::unauthorized, error.error.message);
    }
    boost::system::error_code parse_error;
    auto body = boost::json::parse(request.body(), parse_error);
    if (parse_error || !body.is_object()) refuse(bh::status::bad_request, "Ungültige Anfrage");
    return answer(request, bh::status::ok, storage_sign(service, caller, body.as_object()));
  } catch (const Refusal& refusal) {
    return answer(request, refusal.status, {{"error", refusal.message}});
  } catch (const std::exception& error) {
    log::line("storage", std::string("storage-sign fehlgeschlagen: ") + error.what());
    return answer(request, bh::status::internal_server_error, {{"error", "Interner Fehler"}});
  }
}

}  // namespace brixel::functions
