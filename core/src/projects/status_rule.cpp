/*
 * Validates project status changes, project creation and project names, returning a German error
 * text or nullopt when allowed. An unknown target status is reported first, then special cases:
 * the system default project refuses every change, admin-like actors and poliers may make any
 * move, and other members need the project right named for the exact from/to pair.
 */
#include "brixel/projects/status_rule.hpp"

#include "brixel/projects/labels.hpp"
#include "brixel/text/js_number.hpp"

namespace brixel::projects {
namespace {

struct MemberMove {
  std::string_view from, to, right;
};

// The only moves open to members, each behind its right.
constexpr MemberMove MEMBER_MOVES[] = {
    {"aktiv", "abgeschlossen", "can_complete_project"},
    {"aktiv", "archiviert", "can_archive_project"},
    {"abgeschlossen", "archiviert", "can_archive_project"},
    {"abgeschlossen", "aktiv", "can_reactivate_project"},
    {"archiviert", "aktiv", "can_reactivate_project"},
};

bool movesAnyStatus(const permissions::Actor& actor) {
  return permissions::isAdminLike(actor) || actor.role == "polier";
}

}  // namespace

std::string unbekannterStatusText(std::string_view status) {
  std::string out = "Unbekannter Status „";
  out.append(status).append("“.");
  return out;
}

std::optional<std::string> statusWechselFehler(const permissions::Actor& actor, const permissions::Flags& projektRechte,
                                               std::string_view from, std::string_view to, bool isSystemDefault) {
  // The unknown-status check runs before any permission check, so even admins get it.
  if (!isKnownStatus(to)) return unbekannterStatusText(to);
  // The system default project rejects every status change, including changes by admins.
  if (isSystemDefault) return std::string(texte::ALLGEMEIN_STATUS);
  if (movesAnyStatus(actor)) return std::nullopt;
  for (const auto& m : MEMBER_MOVES)
    if (m.from == from && m.to == to && permissions::flag(projektRechte, m.right)) return std::nullopt;
  return std::string(texte::STATUS_NICHT_ERLAUBT);
}

std::optional<std::string> anlageFehler(const permissions::Actor& actor, const permissions::Flags& memberRechte,
                                        std::string_view status) {
  if (!isKnownStatus(status)) return unbekannterStatusText(status);
  // Creation needs admin-like or polier role, or the member right to create.
  if (!movesAnyStatus(actor) && !permissions::flag(memberRechte, "can_create_project"))
    return std::string(texte::ANLAGE_NICHT_ERLAUBT);
  // This limit applies to everyone: a new project may only start as "entwurf" or "aktiv".
  if (status != "entwurf" && status != "aktiv") return std::string(texte::STATUS_NICHT_ERLAUBT);
  return std::nullopt;
}

std::optional<std::string> projektNameFehler(std::string_view name) {
  // Whitespace-only names count as missing.
  if (text::trim(name).empty()) return std::string(texte::NAME_FEHLT);
  return std::nullopt;
}

}  // namespace brixel::projects
