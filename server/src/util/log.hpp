#pragma once
#include <string_view>

namespace brixel::log {

// One line to stderr, prefixed with a UTC timestamp and the area tag.
void line(std::string_view area, std::string_view message);
// The same for the one line per request: written within a few milliseconds, together with others.
void request_line(std::string_view area, std::string_view message);

}  // namespace brixel::log
