#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::host {

// One file of the built web app, Brotli-compressed into the executable.
struct Asset {
  std::string_view path;  // begins with "/"
  std::string_view content_type;
  const unsigned char* data;
  std::size_t compressed_size;
  std::size_t size;
};

struct ServedAsset {
  std::string path;  // the path actually served (differs on fallback)
  std::string content_type;
  std::vector<unsigned char> body;
  bool fallback = false;
};

// The generated table, sorted by path.
std::span<const Asset> embedded_assets();

class AssetTable {
 public:
  explicit AssetTable(std::span<const Asset> assets);

  const Asset* find(std::string_view path) const;
  // Decompressed contents of one entry; nullopt when the path is not in the table.
  std::optional<std::vector<unsigned char>> read(std::string_view path) const;
  // A request path: the file when it exists, otherwise "/index.html" (logged).
  std::optional<ServedAsset> serve(std::string_view path) const;

  std::span<const Asset> entries() const { return assets_; }

 private:
  std::span<const Asset> assets_;
};

}  // namespace brixel::host
