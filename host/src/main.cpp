// Brixel desktop program: one native window per screen, the web app served from
// the table compiled into this executable.

#include "app/host.hpp"
#include "update/manifest.hpp"

#include <unistd.h>

#include <cstring>
#include <iostream>

using namespace brixel::host;

int main(int argc, char** argv) {
  try {
    auto platform = make_gtk_platform(argc, argv);
    HostSettings settings = build_settings();
    if (!apply_settings_file(settings, settings.data_dir / "settings.json")) return 1;
    // The launcher points a development build at the local server.
    for (int i = 1; i + 1 < argc; ++i) {
      if (std::strcmp(argv[i], "--backend-url") == 0) settings.backend.url = argv[++i];
      else if (std::strcmp(argv[i], "--publishable-key") == 0) settings.backend.publishable_key = argv[++i];
    }
    char executable[4096];
    ssize_t n = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    UpdaterConfig updater{settings.updater.endpoint, settings.updater.public_key, settings.version, platform_keys(),
                          n > 0 ? std::string(executable, static_cast<std::size_t>(n)) : std::string()};
    Host host(*platform, settings, AssetTable(embedded_assets()), updater);
    host.open_main();
    return platform->run();
  } catch (const std::exception& e) {
    std::cerr << "Brixel konnte nicht starten: " << e.what() << '\n';
    return 1;
  }
}
