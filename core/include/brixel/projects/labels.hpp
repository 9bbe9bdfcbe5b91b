#pragma once
// Project status and phase: labels, badge colours, sort ranks; the size text of the archive line.
#include <array>
#include <string>
#include <string_view>

namespace brixel::projects {

struct StatusColors {
  std::string_view bg;
  std::string_view text;
};

struct StatusDef {
  std::string_view key;
  std::string_view label;
  StatusColors colors;
  int rank;
};

inline constexpr std::array<StatusDef, 4> STATUSES = {{
    {"entwurf", "Entwurf", {"#fef3c7", "#92400e"}, 0},
    {"aktiv", "Aktiv", {"#e6f5ec", "#1a7a3a"}, 1},
    {"abgeschlossen", "Abgeschlossen", {"#f0f0f0", "#666"}, 2},
    {"archiviert", "Archiviert", {"#f0f0f0", "#999"}, 3},
}};

// The short badge of `abgeschlossen` in project lists.
inline constexpr std::string_view ABGESCHLOSSEN_LIST_LABEL = "Abgeschl.";

bool isKnownStatus(std::string_view status);
// Unknown statuses: the raw value as label, the `aktiv` colours, rank 1.
std::string statusLabel(std::string_view status);
std::string statusListLabel(std::string_view status);
StatusColors statusColors(std::string_view status);
int statusRank(std::string_view status);

struct PhaseDef {
  std::string_view key;
  std::string_view label;
  std::string_view color;
};

inline constexpr std::array<PhaseDef, 7> PHASES = {{
    {"akquise", "Akquise", "#6366f1"},
    {"angebot", "Angebot", "#8b5cf6"},
    {"auftrag", "Auftrag", "#0ea5e9"},
    {"planung", "Planung", "#f59e0b"},
    {"durchfuehrung", "Durchführung", "#22c55e"},
    {"abschluss", "Abschluss", "#14b8a6"},
    {"abrechnung", "Abrechnung", "#64748b"},
}};

inline constexpr std::string_view UNKNOWN_PHASE_COLOR = "#64748b";

// Any other key: its raw text and UNKNOWN_PHASE_COLOR.
std::string phaseLabel(std::string_view phase);
std::string_view phaseColor(std::string_view phase);

// 1024-based: "<n> B" below 1024, "<n> KB" without decimals below 1,048,576, else "<n,n> MB".
// Negative or not a number counts as 0.
std::string formatBytes(double bytes);

}  // namespace brixel::projects
