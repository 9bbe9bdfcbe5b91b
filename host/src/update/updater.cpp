#include "update/updater.hpp"

#include "update/minisign.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace brixel::host {

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(user);
  out->insert(out->end(), data, data + size * count);
  return size * count;
}

void global_curl_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void write_fully(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw UpdateError(std::string("writing the update failed: ") + std::strerror(errno));
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::vector<std::uint8_t> http_get(const std::string& url) {
  global_curl_init();
  CURL* curl = curl_easy_init();
  if (!curl) throw UpdateError("libcurl could not be initialised");
  std::vector<std::uint8_t> body;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    throw UpdateError(std::string("download failed: ") + (error[0] ? error : curl_easy_strerror(code)));
  }
  if (status < 200 || status >= 300) throw UpdateError("download failed: HTTP status " + std::to_string(status));
  return body;
}

Updater::Updater(UpdaterConfig config) : config_(std::move(config)) {}

std::optional<UpdateOffer> Updater::check() const {
  if (config_.endpoint.empty()) throw UpdateError("no update endpoint is configured");
  std::vector<std::uint8_t> manifest;
  try {
    manifest = http_get(config_.endpoint);
  } catch (const UpdateError&) {
    throw UpdateError("Could not fetch a valid release JSON from the remote");
  }
  return read_manifest(std::string_view(reinterpret_cast<const char*>(manifest.data()), manifest.size()),
                       config_.current_version, config_.platform_keys);
}

std::vector<std::uint8_t> Updater::download(const UpdateOffer& offer) const {
  // Parse key and signature before downloading: a broken one needs no download.
  minisign::PublicKey key;
  minisign::Signature signature;
  try {
    key = minisign::parse_public_key(config_.public_key);
    signature = minisign::parse_signature(offer.entry.signature);
  } catch (const minisign::Error& e) {
    throw UpdateError(std::string("signature check failed: ") + e.what());
  }
  auto bytes = http_get(offer.entry.url);
  try {
    minisign::verify(key, signature, bytes);
  } catch (const minisign::Error& e) {
    throw UpdateError(std::string("signature check failed: ") + e.what());
  }
  return bytes;
}

void Updater::install(const std::vector<std::uint8_t>& verified) const {
  namespace fs = std::filesystem;
  const fs::path target = config_.executable;
  if (target.empty()) throw UpdateError("the executable to replace is unknown");
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw UpdateError(std::string("cannot write beside the program: ") + std::strerror(errno));
  try {
    write_fully(fd, verified);
    if (::fchmod(fd, 0755) != 0 || ::fsync(fd) != 0) {
      throw UpdateError(std::string("writing the update failed: ") + std::strerror(errno));
    }
    ::close(fd);
    fd = -1;
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
      throw UpdateError(std::string("replacing the program failed: ") + std::strerror(errno));
    }
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(pattern.c_str());
    throw;
  }
  if (int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace brixel::host
