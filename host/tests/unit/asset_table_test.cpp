#include "assets/asset_table.hpp"
#include "assets/content_types.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace brixel::host {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetTable, ServesEveryBuiltFileByteForByte) {
  const fs::path app_dir = BRIXEL_APP_DIR;
  ASSERT_TRUE(fs::exists(app_dir / "index.html")) << "no built app in " << app_dir << " (./brixel build)";
  AssetTable table(embedded_assets());

  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(app_dir)) {
    if (!entry.is_regular_file()) continue;
    std::string path = "/" + fs::relative(entry.path(), app_dir).generic_string();
    on_disk.insert(path);
    SCOPED_TRACE(path);
    auto served = table.serve(path);
    ASSERT_TRUE(served);
    EXPECT_FALSE(served->fallback);
    EXPECT_EQ(served->body, file_bytes(entry.path()));
    EXPECT_EQ(served->content_type, content_type_for(path));
  }
  std::set<std::string> in_table;
  for (const auto& asset : table.entries()) in_table.emplace(asset.path);
  EXPECT_EQ(in_table, on_disk);
}

TEST(AssetTable, AnswersUnknownPathsWithTheIndexPage) {
  AssetTable table(embedded_assets());
  auto index = table.read("/index.html");
  ASSERT_TRUE(index);
  for (const char* path : {"/", "", "/baustellen/4f1c2a", "/operations/stunden", "/assets/missing.js"}) {
    SCOPED_TRACE(path);
    auto served = table.serve(path);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->path, "/index.html");
    EXPECT_EQ(served->body, *index);
    EXPECT_EQ(served->content_type, "text/html; charset=utf-8");
  }
  EXPECT_TRUE(table.serve("/baustellen/4f1c2a")->fallback);
}

TEST(AssetTable, ContentTypesFollowTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"},      {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
      {"/assets/core.WASM", "application/wasm"},          {"/assets/ionicons.woff2", "font/woff2"},
      {"/metadata.json", "application/json"},             {"/favicon.ico", "image/x-icon"},
      {"/assets/logo.svg", "image/svg+xml"},              {"/assets.d/README", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

}  // namespace
}  // namespace brixel::host
