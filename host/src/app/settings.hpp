#pragma once

#include <filesystem>
#include <string>

namespace brixel::host {

struct WindowSettings {
  std::string label;
  std::string title;
  std::string path;  // screen path inside the embedded app
  int width = 1280;
  int height = 800;
  int min_width = 900;
  int min_height = 600;
  bool center = false;
};

struct BackendSettings {
  std::string url;
  std::string publishable_key;
};

struct UpdaterSettings {
  std::string endpoint;
  std::string public_key;  // Base64 of a minisign public-key file
};

struct HostSettings {
  std::string identifier;
  std::string product_name = "Brixel";
  std::string version;
  std::string download_page;
  BackendSettings backend;
  UpdaterSettings updater;
  std::filesystem::path data_dir;  // per-user folder named after the identifier
};

constexpr const char* kScheme = "brixel";
constexpr const char* kOrigin = "brixel://app";

WindowSettings main_window_settings();
WindowSettings secondary_window_settings(std::string label, std::string path);

// Build-time settings; the data folder follows XDG_DATA_HOME.
HostSettings build_settings();

// "settings.json" in the data folder may name another backend:
// {"supabaseUrl": "...", "publishableKey": "..."}. Returns false when the file
// exists but cannot be read.
bool apply_settings_file(HostSettings& settings, const std::filesystem::path& file);

// The answer to "/app-config.json" inside the host.
std::string app_config_json(const BackendSettings& backend);

}  // namespace brixel::host
