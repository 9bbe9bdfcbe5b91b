#pragma once
// Project templates: categories and colour choices, units, tag colours and the apply texts.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::projects {

struct CategoryDef {
  std::string_view name;
  std::string_view color;
};

// Categories of an organisation without rows of its own, with their colours.
inline constexpr std::array<CategoryDef, 5> TEMPLATE_CATEGORIES = {{
    {"Neubau", "#3182ce"},
    {"Sanierung", "#ed8936"},
    {"Dacharbeiten", "#e53e3e"},
    {"Innenausbau", "#38a169"},
    {"Sonstiges", "#a0aec0"},
}};

inline constexpr std::string_view CATEGORY_FALLBACK_COLOR = "#a0aec0";

inline constexpr std::array<std::string_view, 8> CATEGORY_COLOR_PALETTE = {
    "#3182ce", "#ed8936", "#e53e3e", "#38a169", "#805ad5", "#d53f8c", "#ecc94b", "#a0aec0"};

inline constexpr std::array<std::string_view, 9> MATERIAL_UNITS = {"Stk", "m",   "m²",   "m³",   "kg",
                                                                   "l",   "Pkg", "Bund", "Rolle"};

// The first is the default of a new tag.
inline constexpr std::array<std::string_view, 7> TAG_COLORS = {"#e53e3e", "#ed8936", "#ecc94b", "#38a169",
                                                               "#3182ce", "#805ad5", "#a0aec0"};

// Colour of a default category, else CATEGORY_FALLBACK_COLOR.
std::string_view getCategoryColor(std::string_view name);

struct CategoryRow {
  std::string name;
  std::string color;
  int position;
};
// TEMPLATE_CATEGORIES as rows with positions 0..4.
std::vector<CategoryRow> getDefaultCategories();

// Batches of a template application, in their order, as named in the failure message.
inline constexpr std::array<std::string_view, 4> TEMPLATE_PARTS = {"Aufgaben", "Material", "Notizen", "Meilensteine"};

// Vorlage „<name>" anwenden?
std::string vorlageAnwendenTitel(std::string_view name);
// "Hinzugefügt: 2 Aufgaben · 1 Notizen", or "Keine Inhalte" when all counts are 0.
std::string vorlageAnwendenText(long long todos, long long material, long long notes, long long milestones);
// Nothing when no batch failed, else the message naming the failed batches.
std::optional<std::string> vorlageTeilweiseFehler(const std::vector<std::string>& failedParts);

}  // namespace brixel::projects
