#include "app/settings.hpp"

#include "app/build_settings.hpp"

#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace brixel::host {

WindowSettings main_window_settings() {
  return {.label = "main", .title = "Brixel — Die App fürs Handwerk", .path = "/index.html"};
}

WindowSettings secondary_window_settings(std::string label, std::string path) {
  return {.label = std::move(label), .title = "Brixel", .path = std::move(path), .center = true};
}

HostSettings build_settings() {
  HostSettings s;
  s.identifier = BRIXEL_DESKTOP_ID;
  s.version = BRIXEL_DESKTOP_VERSION;
  s.download_page = BRIXEL_DOWNLOAD_PAGE;
  s.backend = {BRIXEL_BACKEND_URL, BRIXEL_PUBLISHABLE_KEY};
  s.updater = {BRIXEL_UPDATE_ENDPOINT, BRIXEL_UPDATE_PUBKEY};
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  s.data_dir = base / s.identifier;
  return s;
}

bool apply_settings_file(HostSettings& settings, const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return true;
  std::ostringstream text;
  text << in.rdbuf();
  boost::system::error_code ec;
  boost::json::value value = boost::json::parse(text.str(), ec);
  if (ec || !value.is_object()) {
    std::cerr << "[settings] " << file.string() << " ist kein gültiges JSON\n";
    return false;
  }
  const auto& object = value.as_object();
  if (auto* url = object.if_contains("supabaseUrl"); url && url->is_string()) {
    settings.backend.url = std::string(url->as_string());
  }
  if (auto* key = object.if_contains("publishableKey"); key && key->is_string()) {
    settings.backend.publishable_key = std::string(key->as_string());
  }
  return true;
}

std::string app_config_json(const BackendSettings& backend) {
  return boost::json::serialize(
      boost::json::object{{"supabaseUrl", backend.url}, {"publishableKey", backend.publishable_key}});
}

}  // namespace brixel::host
