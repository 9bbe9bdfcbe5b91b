/*
 * Maps project status and phase keys to labels, colours and sort ranks through linear lookups in
 * STATUSES and PHASES, and formats file sizes. Unknown keys never fail: labels fall back to the
 * raw key and colours and ranks to the second STATUSES entry.
 */
#include "brixel/projects/labels.hpp"

#include <cmath>

#include "brixel/format/format_de.hpp"

namespace brixel::projects {
namespace {

const StatusDef* statusDef(std::string_view status) {
  for (const auto& s : STATUSES)
    if (s.key == status) return &s;
  return nullptr;
}

// Fallback used by statusColors and statusRank for keys not in STATUSES.
const StatusDef& AKTIV = STATUSES[1];

const PhaseDef* phaseDef(std::string_view phase) {
  for (const auto& p : PHASES)
    if (p.key == phase) return &p;
  return nullptr;
}

}  // namespace

bool isKnownStatus(std::string_view status) { return statusDef(status) != nullptr; }

std::string statusLabel(std::string_view status) {
  const StatusDef* s = statusDef(status);
  return std::string(s ? s->label : status);
}

std::string statusListLabel(std::string_view status) {
  // Lists use a separate label only for the completed status; every other key uses the normal
  // label.
  return status == "abgeschlossen" ? std::string(ABGESCHLOSSEN_LIST_LABEL) : statusLabel(status);
}

StatusColors statusColors(std::string_view status) {
  const StatusDef* s = statusDef(status);
  return (s ? *s : AKTIV).colors;
}

int statusRank(std::string_view status) {
  const StatusDef* s = statusDef(status);
  return (s ? *s : AKTIV).rank;
}

std::string phaseLabel(std::string_view phase) {
  const PhaseDef* p = phaseDef(phase);
  return std::string(p ? p->label : phase);
}

std::string_view phaseColor(std::string_view phase) {
  const PhaseDef* p = phaseDef(phase);
  return p ? p->color : UNKNOWN_PHASE_COLOR;
}

std::string formatBytes(double bytes) {
  // Negative values and NaN both fail the comparison, so they show as "0 B".
  if (!(bytes > 0)) bytes = 0;  // also NaN
  if (bytes < 1024) return format::formatDecimalComma(bytes, 0) + " B";
  if (bytes < 1024.0 * 1024) return format::formatDecimalComma(bytes / 1024, 0) + " KB";
  // Sizes below 1024 show whole bytes, below 1 MiB whole kilobytes, above that megabytes with one
  // decimal, e.g. 2097152 becomes "2,0 MB".
  return format::formatDecimalComma(bytes / (1024.0 * 1024), 1) + " MB";
}

}  // namespace brixel::projects
