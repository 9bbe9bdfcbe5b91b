#pragma once
// Texts of requesting, approving, editing and deleting absences: dialogs, pushes, history.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::absences {

namespace texte {
inline constexpr std::string_view FEHLER = "Fehler";
inline constexpr std::string_view ANTRAG_GESENDET = "Antrag gesendet";
inline constexpr std::string_view GESPEICHERT = "Gespeichert";
inline constexpr std::string_view NICHT_GESPEICHERT = "Abwesenheit konnte nicht gespeichert werden.";
inline constexpr std::string_view NEUER_ANTRAG = "Neuer Abwesenheitsantrag";
inline constexpr std::string_view ANTRAG_GENEHMIGT = "Antrag genehmigt";
inline constexpr std::string_view ANTRAG_ABGELEHNT = "Antrag abgelehnt";
inline constexpr std::string_view DEIN_CHEF = "Dein Chef";
inline constexpr std::string_view MITARBEITER_FEHLT = "Mitarbeiter fehlt";
inline constexpr std::string_view MITARBEITER_WAEHLEN = "Bitte wähle einen Mitarbeiter.";
inline constexpr std::string_view NICHT_UEBERNOMMEN = "Konnte nicht gespeichert werden";
inline constexpr std::string_view AENDERUNG_NICHT_UEBERNOMMEN =
    "Die Änderung wurde nicht übernommen (fehlende Berechtigung).";
inline constexpr std::string_view GENEHMIGUNG_NICHT_UEBERNOMMEN =
    "Die Genehmigung wurde nicht übernommen (fehlende Berechtigung). Bitte App aktualisieren – falls es weiterhin "
    "auftritt, ist die Datenbank-Migration noch nicht angewandt.";
inline constexpr std::string_view NICHT_GELOESCHT = "Konnte nicht gelöscht werden.";
inline constexpr std::string_view MONAT_ABGESCHLOSSEN = "Monat abgeschlossen";
inline constexpr std::string_view MONAT_GESPERRT_GO_NEU =
    "Dieser Monat wurde von deinem Chef abgeschlossen – Abwesenheiten sind nicht mehr möglich.";
inline constexpr std::string_view MONAT_GESPERRT_GO_AENDERN =
    "Dieser Monat wurde von deinem Chef abgeschlossen – Abwesenheiten sind nicht mehr änderbar. Bitte wende dich an "
    "deinen Chef.";
inline constexpr std::string_view MONAT_GESPERRT_OPS_AENDERN =
    "Dieser Monat wurde abgeschlossen – Abwesenheiten sind nicht mehr änderbar. Bitte wende dich an den Chef.";
inline constexpr std::string_view MONAT_GESPERRT_ENTSCHEIDEN =
    "Dieser Monat wurde abgeschlossen – Anträge sind nicht mehr änderbar. Bitte wende dich an den Chef.";
inline constexpr std::string_view VERLAUF = "Verlauf";
}  // namespace texte

// "01.10.2025" for one day, "01.10.2025–07.10.2025" for a period; dates "YYYY-MM-DD".
std::string zeitraumText(std::string_view fromDate, std::string_view toDate);

// "Urlaub am 01.10.2025" or "Urlaub 01.10.2025–07.10.2025"
std::string antragText(std::string_view type, std::string_view fromDate, std::string_view toDate);
// Body of the push to admins and poliers: name + ": " + the request.
std::string antragPushText(std::string_view name, std::string_view type, std::string_view fromDate,
                           std::string_view toDate);

// What the creator sees after saving: a request or an approved absence.
std::string antragGesendetText(std::string_view type, std::string_view fromDate, std::string_view toDate,
                               std::optional<double> hours);
std::string eingetragenText(std::string_view type, std::string_view fromDate, std::string_view toDate,
                            std::optional<double> hours);

// Title and body of the push to the requester after a decision; an empty name reads "Dein Chef".
std::string_view entscheidungTitel(bool genehmigt);
std::string entscheidungPushText(std::string_view deciderName, bool genehmigt, std::string_view type,
                                 std::string_view fromDate, std::string_view toDate);

// "Genehmigt", "Abgelehnt" or "Beantragt" (a missing status is approved).
std::string_view approvalLabel(std::string_view approvalStatus);

// Who did something and when; a missing part is left out of the line.
struct Vermerk {
  std::optional<std::string> von;             // the name; empty when the id is no member
  std::optional<calendar::LocalDateTime> am;  // local time
};

// The lines of the history box, each label + ": " + value.
std::vector<std::string> verlaufZeilen(std::string_view approvalStatus, const Vermerk& erstellt,
                                       const Vermerk& entschieden, std::string_view approvalNote);

}  // namespace brixel::absences
