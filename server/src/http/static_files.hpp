#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "http/types.hpp"

namespace brixel::http {

// The built web app, read into memory once at start. Unknown page paths
// answer index.html so every screen path can be loaded directly.
class StaticFiles {
 public:
  explicit StaticFiles(const std::filesystem::path& root);

  std::optional<Response> serve(const Request& request) const;
  bool has_index() const { return files_.contains("/index.html"); }

 private:
  struct File {
    std::string bytes;
    std::string content_type;
  };
  Response reply(const Request& request, const File& file, bool immutable) const;

  std::unordered_map<std::string, File> files_;
};

std::string content_type_for(const std::filesystem::path& path);

}  // namespace brixel::http
