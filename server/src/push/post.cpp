/*
 * Sends one encrypted push message with libcurl and reports the HTTP status and any Retry-After
 * given in seconds. The connection is pinned to the checked addresses through CURLOPT_RESOLVE.
 * Only https is allowed, with no proxy and no redirect, so curl connects only to those addresses.
 * A status of 0 means no answer: either curl could not be set up or the transfer failed.
 */
#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "push/post_internal.hpp"

namespace brixel::push {

namespace {

// The response body is not needed. Returning the full size tells curl the data was taken.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Reads Retry-After given in seconds; a date is treated as absent.
std::size_t read_header(char* data, std::size_t size, std::size_t count, void* user) {
  // curl calls this once per header line, trailing CRLF included; the name is compared
  // case-insensitively.
  std::string_view line(data, size * count);
  constexpr std::string_view name = "retry-after:";
  if (line.size() > name.size()) {
    bool match = true;
    for (std::size_t i = 0; i < name.size() && match; ++i)
      match = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
    if (match) {
      char* end = nullptr;
      std::string value(line.substr(name.size()));
      // strtol skips the leading space and stops at the CR, so "Retry-After: 120" followed by CRLF
      // gives 120. A date starts with a letter, leaves end at the start and is ignored.
      long seconds = std::strtol(value.c_str(), &end, 10);
      if (end != value.c_str() && seconds >= 0) *static_cast<long*>(user) = seconds;
    }
  }
  return size * count;
}

std::string resolve_entry(const Endpoint& target) {
  std::string entry = target.host + ":" + std::to_string(target.port) + ":";
  for (std::size_t i = 0; i < target.addresses.size(); ++i) {
    const auto& a = target.addresses[i];
    entry += (i ? "," : "") + (a.is_v6() ? "[" + a.to_string() + "]" : a.to_string());
  }
  return entry;
}

}  // namespace

PostResult post_message(const std::string& url, const Endpoint& target, const std::string& authorization,
                        const std::string& body, const std::string& ca_file) {
  static std::once_flag init;
  // call_once runs the global init a single time, even when called from several threads at once.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  PostResult result;
  CURL* curl = curl_easy_init();
  if (!curl) return result;
  std::string resolve = resolve_entry(target);
  curl_slist* resolves = curl_slist_append(nullptr, resolve.c_str());
  curl_slist* headers = nullptr;
  std::string auth_header = "Authorization: " + authorization;
  for (const char* header : {"Content-Type: application/octet-stream", "Content-Encoding: aes128gcm", "TTL: 86400",
                             "Urgency: normal", auth_header.c_str()})
    headers = curl_slist_append(headers, header);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_RESOLVE, resolves);
  // An empty string turns off proxies, including those from environment variables, so only the
  // pinned addresses are connected to.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // curl does not copy the body with this option; the body stays alive until perform returns
  // because it is the caller's reference.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, read_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.retry_after_seconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  // Keeps curl from using signals for its timeouts, as required when it runs in threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (!ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str());
  // The status is read only after a completed transfer. On failure it stays 0, while a Retry-After
  // already seen may remain set.
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_slist_free_all(headers);
  curl_slist_free_all(resolves);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace brixel::push
