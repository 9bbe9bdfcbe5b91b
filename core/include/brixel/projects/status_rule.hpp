#pragma once
// Who may create a project in which status and who may move a project between statuses.
// The app asks before it offers an action; the server asks again in the procedure.
#include <optional>
#include <string>
#include <string_view>

#include "brixel/permissions/permissions.hpp"

namespace brixel::projects {

namespace texte {
inline constexpr std::string_view STATUS_NICHT_ERLAUBT = "Diesen Statuswechsel darfst du nicht vornehmen.";
inline constexpr std::string_view ALLGEMEIN_STATUS = "Das Projekt „Allgemein“ behält immer seinen Status.";
inline constexpr std::string_view ANLAGE_NICHT_ERLAUBT = "Du darfst keine Projekte anlegen.";
inline constexpr std::string_view NAME_FEHLT = "Bitte gib einen Projektnamen ein.";
}  // namespace texte

// "Unbekannter Status „<status>“."
std::string unbekannterStatusText(std::string_view status);

// Nothing when allowed, else the refusal. `projektRechte` are the member rights with
// only_own_projects already applied (permissions::projektRechte). Admins, poliers and
// operators move any status to any other; members only with the matching right.
// The general pseudo-project never changes its status.
std::optional<std::string> statusWechselFehler(const permissions::Actor& actor, const permissions::Flags& projektRechte,
                                               std::string_view from, std::string_view to, bool isSystemDefault);

// Creation starts in `entwurf` or `aktiv`; members need can_create_project.
std::optional<std::string> anlageFehler(const permissions::Actor& actor, const permissions::Flags& memberRechte,
                                        std::string_view status);

// A name of only white space counts as missing.
std::optional<std::string> projektNameFehler(std::string_view name);

}  // namespace brixel::projects
