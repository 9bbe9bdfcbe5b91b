#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace brixel {

struct AppServerOptions {
  std::filesystem::path data_dir = "data";
  std::filesystem::path app_dir = "build/app";
  std::string address = "0.0.0.0";
  unsigned short port = 8080;
  std::string database_url;  // empty: SQLite in the data directory
  std::string public_url;    // address users reach the server at; empty: from the data directory
  std::vector<std::string> trusted_proxies;  // lists of addresses or networks
  std::size_t max_connections = 0;           // 0: from the open-file limit
  int request_timeout_seconds = 30;
  int idle_timeout_seconds = 60;
  std::uint64_t storage_quota_mb = 0;  // per organisation; 0: BRIXEL_STORAGE_QUOTA_MB or the default
};

// Wires storage, services and routes together and runs the HTTP server.
class AppServer {
 public:
  explicit AppServer(AppServerOptions options);
  ~AppServer();
  int run();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brixel
