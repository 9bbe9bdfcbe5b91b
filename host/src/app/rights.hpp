#pragma once

#include <span>
#include <string_view>

namespace brixel::host {

// Which windows may call which bridge commands. A label pattern ends in "*"
// to match a prefix. Anything not listed is refused.
struct Capability {
  std::span<const std::string_view> windows;
  std::span<const std::string_view> commands;
};

std::span<const Capability> window_capabilities();

bool command_allowed(std::string_view window_label, std::string_view command,
                     std::span<const Capability> capabilities = window_capabilities());

}  // namespace brixel::host
