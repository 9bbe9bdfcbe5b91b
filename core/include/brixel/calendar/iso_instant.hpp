#pragma once
// Points in time as ISO 8601 texts.
#include <cstdint>
#include <optional>
#include <string_view>

namespace brixel::calendar {

// ISO 8601 instant -> milliseconds since the epoch (UTC); nothing if unreadable.
// Accepts "YYYY-MM-DD" and "YYYY-MM-DDTHH:MM[:SS[.fff...]]" followed by "Z",
// "+HH:MM", "-HH:MM" or nothing (then read as UTC).
std::optional<std::int64_t> parseIsoInstantMs(std::string_view text);

}  // namespace brixel::calendar
