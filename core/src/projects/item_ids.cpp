/*
 * Recognises server-style UUID identifiers and generates temporary local item ids, so the two
 * kinds can be told apart.
 */
#include "brixel/projects/item_ids.hpp"

#include <cctype>

namespace brixel::projects {

bool isUuid(std::string_view text) {
  // Accepts the 8-4-4-4-12 hex layout in either letter case; version and variant digits are not
  // checked.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string generateItemId(long long nowMs, std::string_view random6) {
  std::string id = "t_";
  // For example nowMs 1234 and "abc123" give "t_1234_abc123"; random6 is appended as given.
  id.append(std::to_string(nowMs)).append("_").append(random6);
  return id;
}

}  // namespace brixel::projects
