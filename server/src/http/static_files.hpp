#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "http/types.hpp"

namespace brixel::http {

// Files an operator keeps in `folder` replace the shipped ones below `prefix` (e.g. the
// legal pages); they are read at each request, so a replacement needs no restart.
struct Override {
  std::string prefix;  // "/rechtliches/"
  std::filesystem::path folder;
};

// The built web app, read into memory once at start. Unknown page paths
// answer index.html so every screen path can be loaded directly.
class StaticFiles {
 public:
  explicit StaticFiles(const std::filesystem::path& root, std::vector<Override> overrides = {});

  std::optional<Response> serve(const Request& request) const;
  bool has_index() const { return files_.contains("/index.html"); }

 private:
  struct File {
    std::string bytes;
    std::string content_type;
  };
  Response reply(const Request& request, const File& file, bool immutable) const;
  std::optional<File> overridden(const std::string& path) const;

  std::unordered_map<std::string, File> files_;
  std::vector<Override> overrides_;
};

std::string content_type_for(const std::filesystem::path& path);

}  // namespace brixel::http
