#include <malloc.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>

#include "app_server.hpp"
#include "util/log.hpp"

namespace {

void usage() {
  std::cerr << "Aufruf: brixel-server [--data-dir DIR] [--port PORT] [--address ADDR] "
               "[--app-dir DIR] [--db URL] [--public-url URL] [--storage-quota-mb MB]\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Pages of a thousand rows need a few MB per request; keep that memory instead of
  // handing it back to the system and faulting it in again on the next request.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
  brixel::AppServerOptions options;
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
    else if (arg == "--port") options.port = static_cast<unsigned short>(std::stoi(value()));
    else if (arg == "--address") options.address = value();
    else if (arg == "--app-dir") options.app_dir = value();
    else if (arg == "--db") options.database_url = value();
    else if (arg == "--public-url") options.public_url = value();
    else if (arg == "--storage-quota-mb") options.storage_quota_mb = std::stoull(value());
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
