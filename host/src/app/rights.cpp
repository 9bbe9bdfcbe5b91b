#include "app/rights.hpp"

#include <algorithm>
#include <array>

namespace brixel::host {

namespace {

constexpr std::array<std::string_view, 2> kAppWindows{"main", "brixel-*"};

constexpr std::array<std::string_view, 14> kAppCommands{
    "opener.open_url",         "opener.reveal_item_in_dir",
    "process.restart",         "updater.check",
    "updater.download",        "updater.install",
    "updater.download_and_install",
    "webview.create",          "window.center",
    "window.close",            "window.create",
    "window.set_focus",        "window.set_title",
    // Document output through the webview.
    "print.to_pdf",
};

const std::array<Capability, 1> kCapabilities{{{kAppWindows, kAppCommands}}};

bool label_matches(std::string_view pattern, std::string_view label) {
  if (!pattern.empty() && pattern.back() == '*') {
    pattern.remove_suffix(1);
    return label.starts_with(pattern);
  }
  return label == pattern;
}

}  // namespace

std::span<const Capability> window_capabilities() { return kCapabilities; }

bool command_allowed(std::string_view window_label, std::string_view command,
                     std::span<const Capability> capabilities) {
  return std::any_of(capabilities.begin(), capabilities.end(), [&](const Capability& capability) {
    return std::any_of(capability.windows.begin(), capability.windows.end(),
                       [&](std::string_view pattern) { return label_matches(pattern, window_label); }) &&
           std::find(capability.commands.begin(), capability.commands.end(), command) !=
               capability.commands.end();
  });
}

}  // namespace brixel::host
