#pragma once
// Hour accounts: targets (Soll), worked time (Ist), balances, completeness, corrections,
// the monthly report's figures and the fresh-start reset. Dates are "YYYY-MM-DD" texts;
// "today" is always an argument.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/absences/absence.hpp"
#include "brixel/absences/counters.hpp"

namespace brixel::timeaccount {

inline constexpr int DEFAULT_DAILY_MINUTES = 480;
// Types whose approved days lower the target; "Überstunden" does not.
inline constexpr std::array<std::string_view, 3> SOLL_REDUZIERENDE_ABWESENHEITEN = {"Urlaub", "Krank", "SKUG"};

// The columns of a time entry the figures read.
struct Eintrag {
  std::string date;
  std::string from_time;
  std::string to_time;
  double pause_min = 0;
  std::string site;
};

// Live correction sums per type (`balance_adjustments`).
struct Korrekturen {
  double overtime = 0;  // hours
  double vacation = 0;  // days
  double sick = 0;      // days
};

// A correction row as the sums read it; a missing delta counts 0.
struct Korrektur {
  std::string type;
  std::optional<double> delta;
};

// --- Account start and date texts -------------------------------------------------------

// The date of a "YYYY-MM-DD[...]" text, or nothing.
std::optional<calendar::LocalDateTime> parseKontoDatum(std::string_view text);
// "10.03.2026" / "10.03.26"; "" for an unreadable text.
std::string formatKontoDatum(std::string_view text);
std::string formatKontoDatumKurz(std::string_view text);
// The latest of the readable dates ("YYYY-MM-DD"), or nothing.
std::optional<std::string> kontoStartFuer(std::string_view orgCutoff, std::string_view personCutoff,
                                          std::string_view firstEntry);
std::optional<std::string> stichtagFuer(std::string_view orgCutoff, std::string_view personCutoff);
// The earliest entry date, "" without entries.
std::string ersterEintrag(const std::vector<Eintrag>& entries);

// --- Targets ----------------------------------------------------------------------------

// Minutes per working day: the person's daily hours, else the organisation's, else 8 h.
int tagesSollMinuten(const absences::Betrieb& betrieb, const absences::Person& person);
// The hours behind it as German text ("8", "7,5").
std::string tagesStundenText(const absences::Betrieb& betrieb, const absences::Person& person);
// The person's work-day set, else the organisation's, else Monday to Friday.
std::vector<int> arbeitstageFuer(const absences::Betrieb& betrieb, const absences::Person& person);

// The daily target for every working day of [from, to] that is not after today, not before
// the account start and not covered by an approved Urlaub, Krank or SKUG absence.
int berechneSollMinuten(std::string_view from, std::string_view to, const std::optional<std::string>& kontoStart,
                        const std::vector<absences::Absence>& absences, const std::vector<int>& workDays,
                        std::string_view state, int dailyMinutes, std::string_view today);

// --- Texts ------------------------------------------------------------------------------

// "±0h", "+7:30h", "-8h"
std::string kontoText(int minutes);
// "0:00 h", "+ 7:30h", "- 8h"
std::string differenzText(int minutes);
// "+1,25 h", "-3,5 h" (overtime); "+1 Tag", "-2 Tage" (vacation, sick)
std::string fmtDelta(double delta, std::string_view type);
// "Überstunden", "Urlaubstage", "Krankheitstage"; "" for an unknown type.
std::string_view typeLabel(std::string_view type);
std::string_view typeUnit(std::string_view type);
// Sums of the rows; rows of unknown types are left out.
Korrekturen korrekturSummen(const std::vector<Korrektur>& rows);
// A typed correction: its value, or nothing for 0, unreadable text or an unknown type.
std::optional<double> korrekturWert(std::string_view type, std::string_view text);

// --- Own account and periods --------------------------------------------------------------

struct GoKonto {
  bool hatKonto = false;
  int istMin = 0;
  int sollMin = 0;
  int kontoMin = 0;
  std::string start;     // account start, "" without one
  std::string stichtag;  // cut-off, "" without one
  std::string erster;    // first entry, "" without one
  std::string kontoText;
  std::string sollZeile;  // "Soll (Werktage ab erstem Eintrag × 8 h)"
};

// The person's own account (entries and absences of the person only).
GoKonto goKonto(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                const absences::Betrieb& betrieb, const absences::Person& person, std::string_view orgCutoff,
                std::string_view personCutoff, std::string_view today);

struct Periode {
  int istMin = 0;
  int sollMin = 0;
  int diffMin = 0;
  std::string diffText;
};

// Ist of the entries in [from, to]; Soll 0 when the range begins after today.
Periode periodenZahlen(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                       std::string_view from, std::string_view to, const std::optional<std::string>& kontoStart,
                       const std::vector<int>& workDays, std::string_view state, int dailyMinutes,
                       std::string_view today);

// --- Completeness ------------------------------------------------------------------------

// The three rules: own figures and monthly report (approved absences other than "Überstunden"
// free a day), Go team view (from the first entry; any absence other than "Überstunden" fills
// a day), office team view (any absence of any type and state frees a day).
enum class Regel { eigene, teamGo, teamOps };

struct Tag {
  std::string date;
  std::string art;   // "erfasst", "fehlt", "abwesend", "feiertag", "zukunft", "frei"
  std::string name;  // holiday name or absence type
};

struct Vollstaendigkeit {
  int erfasst = 0;
  int soll = 0;
  int prozent = 100;
  std::vector<Tag> tage;
  std::vector<std::string> fehlend;  // dates of missing days
};

Vollstaendigkeit vollstaendigkeit(Regel regel, const std::vector<Eintrag>& entries,
                                  const std::vector<absences::Absence>& absences, std::string_view from,
                                  std::string_view to, const std::vector<int>& workDays, std::string_view state,
                                  std::string_view today);
// "Fehlt: Mo 02.03., Di 03.03." or "Vollständig"
std::string fehltText(const Vollstaendigkeit& v);

// --- Team tables -------------------------------------------------------------------------

struct TeamZeile {
  int sollMin = 0;
  int istMin = 0;
  int diffMin = 0;
  int jahresDiffMin = 0;  // 1 January to today
};

TeamZeile teamKontoZeile(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                         std::string_view from, std::string_view to, const absences::Betrieb& betrieb,
                         const absences::Person& person, std::string_view orgCutoff, std::string_view personCutoff,
                         std::string_view today);

struct Kennzahlen {
  int istMin = 0;
  int sollMin = 0;
  int kontoMin = 0;
  int monatMin = 0;
  int monatEintraege = 0;
  int ausgeblendeteEintraege = 0;
  std::string kontoStart;
  absences::Resturlaub urlaub;
};

Kennzahlen berechneKennzahlen(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                              const Korrekturen& korrekturen, const absences::Betrieb& betrieb,
                              const absences::Person& person, std::string_view orgCutoff,
                              std::string_view personCutoff, std::string_view today);

// Overtime estimate of one person for a year, in minutes (entries of that year).
double ueberstundenSchaetzung(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                              int year, const absences::Betrieb& betrieb, const absences::Person& person,
                              std::string_view cutoff, double overtimeCorrection, std::string_view today);

// --- Monthly report ----------------------------------------------------------------------

struct BaustellenStunden {
  std::string site;
  int minutes = 0;
};
struct AbwesenheitsTage {
  std::string type;
  int days = 0;
};

struct Monatsbericht {
  int istMin = 0;
  int sollMin = 0;
  int saldoMin = 0;
  std::string saldoText;
  int pausenMin = 0;
  int tageErfasst = 0;
  std::vector<BaustellenStunden> baustellen;
  Vollstaendigkeit vollstaendig;
  std::vector<AbwesenheitsTage> abwesenheiten;
};

// `earliestEver` is the person's earliest entry of all time ("" for none).
Monatsbericht monatsbericht(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                            int year, int month, const absences::Betrieb& betrieb, const absences::Person& person,
                            std::string_view orgCutoff, std::string_view personCutoff, std::string_view earliestEver,
                            std::string_view today);

// One side of a change row; a field the row does not carry is nothing.
struct AenderungsSeite {
  std::optional<std::string> from, to, pause, site, note, taetigkeit;
};
// "Von: 07:00 → 07:30", "Pause: 30 → 45 min", "Projekt: – → Bau", "Notiz geändert", …;
// empty when the row touched none of the shown fields.
std::vector<std::string> aenderungsZeilen(const AenderungsSeite& before, const AenderungsSeite& after);

// --- Fresh start -------------------------------------------------------------------------

struct ResetUmfang {
  std::string_view key;
  std::string_view label;
  std::string_view table;
  std::string_view column;  // rows dated before the cut-off by this column are trashed
};
inline constexpr std::array<ResetUmfang, 4> RESET_UMFAENGE = {{
    {"hours", "Stunden", "time_entries", "date"},
    {"absences", "Abwesenheiten", "absences", "to_date"},
    {"balances", "Saldo-Korrekturen", "balance_adjustments", "adjusted_at"},
    {"status", "Status-Meldungen", "project_status_reports", "created_at"},
}};
inline constexpr std::string_view RESET_BESTAETIGUNG = "ZURUECKSETZEN";

const ResetUmfang* resetUmfang(std::string_view key);
// "" when the reset may run, else why not ("Kein Umfang gewählt.", …).
std::string resetFehler(const std::vector<std::string>& scopes, std::string_view cutoff);
// The confirmation field enables the action.
bool resetBestaetigt(std::string_view typed);
using ResetAnzahlen = std::vector<std::pair<std::string, long long>>;
// "12 Stunden, 3 Abwesenheiten" (unknown keys left out).
std::string resetAnzahlen(const ResetAnzahlen& counts);
// "In den Papierkorb gelegt: 12 Stunden, 3 Abwesenheiten." + the undo hint.
std::string resetErgebnisText(const ResetAnzahlen& counts);
// The undo's answer: "Die Daten sind wieder da." only when nothing was purged meanwhile, else
// what came back and what the trash purge had already removed.
std::string undoErgebnisText(const ResetAnzahlen& restored, const ResetAnzahlen& purged);

}  // namespace brixel::timeaccount
