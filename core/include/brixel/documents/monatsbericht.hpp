#pragma once
// Printable documents as complete HTML pages with inline styles (A4), identical natively and in
// WASM. Every inserted text is escaped.
#include <string>
#include <string_view>
#include <vector>

#include "brixel/timeaccount/timeaccount.hpp"

namespace brixel::documents {

// Text for an HTML page: &, <, > and " become entities.
std::string escapeHtml(std::string_view text);

// "10.03.2026, 14:05" of a local "YYYY-MM-DDTHH:MM[...]" text (a blank instead of "T" too);
// "" for an unreadable text.
std::string zeitpunktText(std::string_view local);

// The head of a monthly report.
struct MonatsberichtKopf {
  int year = 0;
  int month = 0;
  std::string person;
  std::string organisation;      // "" leaves out " · " + name
  std::string abgeschlossenAm;   // local date "YYYY-MM-DD" of the closure, "" while open
  std::string abgeschlossenVon;  // the closer's name, may be ""
};

// One change row under "Nachträgliche Änderungen".
struct AenderungsBlock {
  std::string zeitpunkt;  // local "YYYY-MM-DDTHH:MM"
  std::string bearbeiter;
  std::vector<std::string> zeilen;  // core's change lines; a block without lines is left out
};

// "Abgeschlossen am 10.03.2026 von Chef" or "Nicht abgeschlossen".
std::string abschlussZeile(const MonatsberichtKopf& kopf);

// The monthly report of one person: head, the five figures, hours per project, absences,
// later changes and the signature line.
std::string monatsberichtHtml(const MonatsberichtKopf& kopf, const timeaccount::Monatsbericht& zahlen,
                              const std::vector<AenderungsBlock>& aenderungen);

}  // namespace brixel::documents
