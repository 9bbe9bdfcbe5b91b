#pragma once
// Row ids of the child lists: server uuids and the device's temporary ids.
#include <string>
#include <string_view>

namespace brixel::projects {

// 8-4-4-4-12 hex digits, either case.
bool isUuid(std::string_view text);

// "t_<nowMs>_<random6>": a local id for template items and rows not yet written.
// Core has no clock and no randomness; the caller passes both.
std::string generateItemId(long long nowMs, std::string_view random6);

}  // namespace brixel::projects
