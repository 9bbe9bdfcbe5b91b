#include <malloc.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app_server.hpp"
#include "util/log.hpp"

namespace {

void usage() {
  std::cerr << "Aufruf: brixel-server [--data-dir DIR] [--port PORT] [--address ADDR] "
               "[--app-dir DIR] [--db URL] [--public-url URL] [--trusted-proxy ADDR[,ADDR…]] "
               "[--max-connections N] [--request-timeout SEKUNDEN] [--idle-timeout SEKUNDEN] "
               "[--storage-quota-mb MB]\n";
}

// A whole number in [low, high]; anything else ends the start with the usage text.
long long number(const std::string& text, long long low, long long high) {
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty() || value < low || value > high) {
    usage();
    std::exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  // Pages of a thousand rows need a few MB per request; keep that memory instead of
  // handing it back to the system and faulting it in again on the next request.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
  brixel::AppServerOptions options;
  if (const char* proxies = std::getenv("BRIXEL_TRUSTED_PROXY"); proxies && *proxies)
    options.trusted_proxies.emplace_back(proxies);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--data-dir") options.data_dir = value();
    else if (arg == "--port") options.port = static_cast<unsigned short>(number(value(), 0, 65535));
    else if (arg == "--address") options.address = value();
    else if (arg == "--app-dir") options.app_dir = value();
    else if (arg == "--db") options.database_url = value();
    else if (arg == "--public-url") options.public_url = value();
    else if (arg == "--trusted-proxy") options.trusted_proxies.push_back(value());
    else if (arg == "--max-connections") options.max_connections = static_cast<std::size_t>(number(value(), 1, 1 << 24));
    else if (arg == "--request-timeout") options.request_timeout_seconds = static_cast<int>(number(value(), 1, 3600));
    else if (arg == "--idle-timeout") options.idle_timeout_seconds = static_cast<int>(number(value(), 1, 3600));
    else if (arg == "--storage-quota-mb") options.storage_quota_mb = static_cast<std::uint64_t>(number(value(), 1, 1LL << 40));
    else {
      usage();
      return 2;
    }
  }
  try {
    brixel::AppServer server(options);
    return server.run();
  } catch (const std::exception& error) {
    brixel::log::line("server", std::string("Start fehlgeschlagen: ") + error.what());
    return 1;
  }
}
