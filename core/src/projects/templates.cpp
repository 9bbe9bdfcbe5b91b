/*
 * Provides project template category colours, default category rows and the texts shown when a
 * template is applied or only partly applied.
 */
#include "brixel/projects/templates.hpp"

namespace brixel::projects {

std::string_view getCategoryColor(std::string_view name) {
  for (const auto& c : TEMPLATE_CATEGORIES)
    if (c.name == name) return c.color;
  // Unknown category names get the fallback colour.
  return CATEGORY_FALLBACK_COLOR;
}

std::vector<CategoryRow> getDefaultCategories() {
  std::vector<CategoryRow> rows;
  for (const auto& c : TEMPLATE_CATEGORIES)
    rows.push_back({std::string(c.name), std::string(c.color), static_cast<int>(rows.size())});
  return rows;
}

std::string vorlageAnwendenTitel(std::string_view name) {
  std::string out = "Vorlage „";
  out.append(name).append("\" anwenden?");
  return out;
}

std::string vorlageAnwendenText(long long todos, long long material, long long notes, long long milestones) {
  const long long counts[] = {todos, material, notes, milestones};
  std::string parts;
  for (std::size_t i = 0; i < TEMPLATE_PARTS.size(); ++i) {
    // Zero and negative counts are left out, e.g. (3, 0, 2, 0) lists only the first and third
    // parts, joined by " · ".
    if (counts[i] <= 0) continue;
    if (!parts.empty()) parts += " · ";
    parts.append(std::to_string(counts[i])).append(" ").append(TEMPLATE_PARTS[i]);
  }
  // When nothing is positive the text is "Keine Inhalte" without the prefix.
  return parts.empty() ? "Keine Inhalte" : "Hinzugefügt: " + parts;
}

std::optional<std::string> vorlageTeilweiseFehler(const std::vector<std::string>& failedParts) {
  if (failedParts.empty()) return std::nullopt;
  std::string out = "Die Vorlage wurde nur teilweise angewendet — nicht uebernommen: ";
  // Parts are joined with ", " and the text ends with a full stop.
  for (std::size_t i = 0; i < failedParts.size(); ++i) out.append(i ? ", " : "").append(failedParts[i]);
  return out + ".";
}

}  // namespace brixel::projects
