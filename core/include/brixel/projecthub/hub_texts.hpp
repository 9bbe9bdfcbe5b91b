#pragma once
// Rules and texts of the hub's dialogs: duplicating, saving as template, bulk changes,
// contacts, initials and the typed numbers of the edit dialog.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::projecthub {

// Project columns a copy takes over; the copy starts in DUPLIKAT_STATUS and gets its own
// to-dos (open), material (not done) and notes. Photos, diary, tags and folder stay behind.
inline constexpr std::array<std::string_view, 6> DUPLIKAT_FELDER = {"client",       "address", "client_phone",
                                                                    "client_email", "note",    "gps_coordinates"};
inline constexpr std::string_view DUPLIKAT_STATUS = "aktiv";
inline constexpr std::string_view VORLAGE_STANDARD_KATEGORIE = "Sonstiges";

namespace texte {
inline constexpr std::string_view DUPLIZIERT_TITEL = "Dupliziert";
inline constexpr std::string_view GESPEICHERT_TITEL = "Gespeichert";
inline constexpr std::string_view STATUS_NICHT_GEAENDERT = "Status nicht geändert";
inline constexpr std::string_view NICHT_VERSCHOBEN = "Nicht verschoben";
inline constexpr std::string_view FLAECHE_UNGUELTIG = "Die Fläche ist keine Zahl.";
inline constexpr std::string_view KONTAKT_UEBERNOMMEN = "Kontakt übernommen";
}  // namespace texte

// "<name> (Kopie)"
std::string duplikatName(std::string_view name);
// „<name>" wurde als Vorlage kopiert.
std::string duplikatText(std::string_view name);
// Erstellt aus Projekt "<name>"
std::string vorlageBeschreibung(std::string_view projectName);
// Vorlage "<name>" wurde erstellt.
std::string vorlageGespeichertText(std::string_view templateName);

// First letters of the first and last word in upper case; one word gives its first two letters.
std::string initialen(std::string_view name);
// "<street>, <postcode> <city>", empty parts left out.
std::string kontaktAdresse(std::string_view street, std::string_view postcode, std::string_view city);

// The message after a bulk change of `total` projects with `failures` refused (their messages
// in order); nothing when none failed. `folder`: a move into a folder, else a status change.
struct Meldung {
  std::string title, text;
};
std::optional<Meldung> bulkErgebnis(bool folder, int total, const std::vector<std::string>& failures);

// Statuses the edit dialog, the bulk change and the kanban offer: never `archiviert` (archiving
// is its own flow) unless the project already is archived (edit dialog only keeps it).
std::vector<std::string> bearbeitbareStatus(std::string_view current);
// "Auf Aktiv", "Auf Abgeschlossen"
struct BulkZiel {
  std::string_view status, label;
};
inline constexpr std::array<BulkZiel, 2> BULK_ZIELE = {{{"aktiv", "Auf Aktiv"}, {"abgeschlossen", "Auf Abgeschlossen"}}};

// A typed area: blank gives nothing, an unreadable text the error FLAECHE_UNGUELTIG.
struct Flaeche {
  std::optional<double> value;
  std::optional<std::string> error;
};
Flaeche flaecheLesen(std::string_view text);
// Planned hours: blank, unreadable or not above 0 give nothing.
std::optional<double> sollStundenLesen(std::string_view text);

}  // namespace brixel::projecthub
