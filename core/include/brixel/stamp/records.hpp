#pragma once
// Stamp ids and the workshop pseudo-site.
#include <cstdint>
#include <string>
#include <string_view>

namespace brixel::stamp {

inline constexpr std::string_view WERKSTATT_SITE = "Werkstatt";

// "stempel_" + nowMs + "_" + six base-36 characters taken from `random` (its value
// modulo 36^6, zero-padded).
std::string stempelId(std::int64_t nowMs, std::uint64_t random);

// The organisation's workshop name: trimmed, a blank name is "Werkstatt".
std::string werkstattName(std::string_view name);

// An entry without a project whose site equals the workshop name (blank name: "Werkstatt").
bool isWerkstatt(std::string_view site, std::string_view projectId, std::string_view workshopName);

}  // namespace brixel::stamp
