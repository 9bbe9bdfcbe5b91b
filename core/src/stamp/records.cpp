#include "brixel/stamp/records.hpp"

#include "brixel/text/js_number.hpp"

namespace brixel::stamp {

std::string stempelId(std::int64_t nowMs, std::uint64_t random) {
  constexpr std::uint64_t span = 36ULL * 36 * 36 * 36 * 36 * 36;
  std::uint64_t v = random % span;
  std::string tail(6, '0');
  for (int i = 5; i >= 0; --i, v /= 36) tail[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
  return "stempel_" + std::to_string(nowMs) + "_" + tail;
}

std::string werkstattName(std::string_view name) {
  std::string_view t = text::trim(name);
  return t.empty() ? std::string(WERKSTATT_SITE) : std::string(t);
}

bool isWerkstatt(std::string_view site, std::string_view projectId, std::string_view workshopName) {
  std::string_view name = workshopName.empty() ? WERKSTATT_SITE : workshopName;
  return projectId.empty() && site == name;
}

}  // namespace brixel::stamp
