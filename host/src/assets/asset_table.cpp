#include "assets/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <iostream>

namespace brixel::host {

AssetTable::AssetTable(std::span<const Asset> assets) : assets_(assets) {}

const Asset* AssetTable::find(std::string_view path) const {
  auto it = std::lower_bound(assets_.begin(), assets_.end(), path,
                             [](const Asset& asset, std::string_view p) { return asset.path < p; });
  if (it == assets_.end() || it->path != path) return nullptr;
  return &*it;
}

std::optional<std::vector<unsigned char>> AssetTable::read(std::string_view path) const {
  const Asset* asset = find(path);
  if (!asset) return std::nullopt;
  std::vector<unsigned char> out(asset->size);
  std::size_t decoded = out.size();
  if (BrotliDecoderDecompress(asset->compressed_size, asset->data, &decoded, out.data()) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != asset->size) {
    std::cerr << "[assets] Beschädigter Eintrag: " << path << '\n';
    return std::nullopt;
  }
  return out;
}

std::optional<ServedAsset> AssetTable::serve(std::string_view path) const {
  std::string wanted(path.empty() || path == "/" ? "/index.html" : path);
  bool fallback = false;
  if (!find(wanted)) {
    std::cerr << "[assets] " << wanted << " nicht gefunden, liefere /index.html\n";
    wanted = "/index.html";
    fallback = true;
  }
  const Asset* asset = find(wanted);
  if (!asset) return std::nullopt;
  auto body = read(wanted);
  if (!body) return std::nullopt;
  return ServedAsset{wanted, std::string(asset->content_type), std::move(*body), fallback};
}

}  // namespace brixel::host
