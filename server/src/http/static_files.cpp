#include "http/static_files.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace brixel::http {

namespace fs = std::filesystem;

std::string content_type_for(const fs::path& path) {
  static const std::unordered_map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},  {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},          {".wasm", "application/wasm"},
      {".svg", "image/svg+xml"},              {".png", "image/png"},
      {".jpg", "image/jpeg"},                 {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},                {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},               {".woff", "font/woff"},
      {".ttf", "font/ttf"},                   {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  };
  auto found = types.find(path.extension().string());
  return found == types.end() ? "application/octet-stream" : found->second;
}

namespace {

// One plain file name: no folders, no hidden files, nothing encoded.
bool plain_name(std::string_view name) {
  return !name.empty() && name.front() != '.' &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
         });
}

}  // namespace

StaticFiles::StaticFiles(const fs::path& root, std::vector<Override> overrides) : overrides_(std::move(overrides)) {
  std::error_code error;
  if (!fs::is_directory(root, error)) return;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string key = "/" + fs::relative(entry.path(), root).generic_string();
    files_[key] = File{bytes.str(), content_type_for(entry.path())};
  }
}

Response StaticFiles::reply(const Request& request, const File& file, bool immutable) const {
  Response response = make_response(request, beast_http::status::ok,
                                    request.method() == beast_http::verb::head ? "" : file.bytes,
                                    file.content_type);
  if (request.method() == beast_http::verb::head) response.content_length(file.bytes.size());
  response.set(beast_http::field::cache_control,
               immutable ? "public, max-age=31536000, immutable" : "no-cache");
  response.set("X-Content-Type-Options", "nosniff");
  return response;
}

std::optional<StaticFiles::File> StaticFiles::overridden(const std::string& path) const {
  for (const auto& o : overrides_) {
    if (!path.starts_with(o.prefix)) continue;
    std::string name = path.substr(o.prefix.size());
    std::error_code error;
    if (!plain_name(name) || !fs::is_regular_file(o.folder / name, error)) return std::nullopt;
    std::ifstream in(o.folder / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) return std::nullopt;
    return File{bytes.str(), content_type_for(name)};
  }
  return std::nullopt;
}

std::optional<Response> StaticFiles::serve(const Request& request) const {
  if (request.method() != beast_http::verb::get && request.method() != beast_http::verb::head)
    return std::nullopt;
  std::string_view target = request.target();
  std::string path(target.substr(0, target.find('?')));
  if (path.empty() || path == "/") path = "/index.html";
  if (auto own = overridden(path)) return reply(request, *own, false);
  if (auto found = files_.find(path); found != files_.end())
    return reply(request, found->second, path.starts_with("/assets/"));
  // Missing build assets stay 404 so a stale page never runs HTML as script.
  if (path.starts_with("/assets/")) return std::nullopt;
  if (auto index = files_.find("/index.html"); index != files_.end())
    return reply(request, index->second, false);
  return std::nullopt;
}

}  // namespace brixel::http
