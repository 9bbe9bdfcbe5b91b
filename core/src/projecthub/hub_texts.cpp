/*
 * Builds the German user-facing texts and small parsers for the project hub: copy and template
 * messages, initials for avatars, contact address lines, bulk-action results, the status choices
 * for editing, and the area and target-hours inputs. Initials rely on three private helpers that
 * split a name on whitespace, cut the first UTF-8 character of a word and upper-case it. The two
 * number readers trim the input and use the CSV number parser, and they differ in how they report
 * empty or bad input.
 */
#include "brixel/projecthub/hub_texts.hpp"

#include <cmath>

#include "brixel/csv/csv_number.hpp"
#include "brixel/projects/labels.hpp"
#include "brixel/text/js_number.hpp"

namespace brixel::projecthub {
namespace {

// Length of the UTF-8 character starting at s[i].
std::size_t zeichenLaenge(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  // Classifies by the lead byte, so a multi-byte character stays whole; clamping to the remaining
  // size keeps a truncated sequence at the end of the string from reading past it.
  std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, s.size() - i);
}

// Upper case of ASCII and the Latin-1 letters.
std::string gross(std::string_view ch) {
  std::string out(ch);
  if (out.size() == 1 && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  // Two-byte sequences starting with 0xC3 cover à to þ; subtracting 0x20 from the second byte
  // gives the capital, and 0xB7 is skipped because it is the division sign, not a letter.
  if (out.size() == 2 && static_cast<unsigned char>(out[0]) == 0xC3) {
    auto d = static_cast<unsigned char>(out[1]);
    if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[1] = static_cast<char>(d - 0x20);
  }
  return out;
}

std::vector<std::string_view> woerter(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  // Runs of whitespace are skipped, so leading, trailing or repeated spaces never yield empty
  // words.
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::string_view erstesZeichen(std::string_view wort) { return wort.substr(0, zeichenLaenge(wort, 0)); }

}  // namespace

std::string duplikatName(std::string_view name) { return std::string(name) + " (Kopie)"; }

std::string duplikatText(std::string_view name) {
  return "„" + std::string(name) + "\" wurde als Vorlage kopiert.";
}

std::string vorlageBeschreibung(std::string_view projectName) {
  return "Erstellt aus Projekt \"" + std::string(projectName) + "\"";
}

std::string vorlageGespeichertText(std::string_view templateName) {
  return "Vorlage \"" + std::string(templateName) + "\" wurde erstellt.";
}

std::string initialen(std::string_view name) {
  auto w = woerter(name);
  // Empty or whitespace-only names give no initials.
  if (w.empty()) return "";
  // A single word gives its first two characters, e.g. "anna" becomes "AN"; a one-character word
  // gives only that character.
  if (w.size() == 1) {
    std::string_view first = erstesZeichen(w[0]);
    std::string_view rest = w[0].substr(first.size());
    return gross(first) + (rest.empty() ? "" : gross(erstesZeichen(rest)));
  }
  // Several words use only the first and the last, e.g. "Max Paul Müller" becomes "MM".
  return gross(erstesZeichen(w.front())) + gross(erstesZeichen(w.back()));
}

std::string kontaktAdresse(std::string_view street, std::string_view postcode, std::string_view city) {
  std::string ort(text::trim(postcode));
  std::string_view c = text::trim(city);
  // Postcode and city join with a space only when both are present, e.g. "12345" and "Köln" give
  // "12345 Köln".
  if (!c.empty()) ort += (ort.empty() ? "" : " ") + std::string(c);
  std::string out(text::trim(street));
  // The street comes first and is joined by ", ", so "Hauptstr. 1" gives "Hauptstr. 1, 12345
  // Köln"; a missing part drops its separator.
  if (!ort.empty()) out += (out.empty() ? "" : ", ") + ort;
  return out;
}

std::optional<Meldung> bulkErgebnis(bool folder, int total, const std::vector<std::string>& failures) {
  // No failures means no message at all.
  if (failures.empty()) return std::nullopt;
  std::string title(folder ? texte::NICHT_VERSCHOBEN : texte::STATUS_NICHT_GEAENDERT);
  // For a single project the first failure text is shown unchanged; otherwise it is prefixed with
  // the count, e.g. 2 failures out of 5 give "2 von 5 Projekten: " followed by the first failure,
  // and only that first failure text appears.
  if (total <= 1) return Meldung{title, failures.front()};
  std::string k = std::to_string(failures.size()), n = std::to_string(total);
  if (folder) return Meldung{title, k + " von " + n + " Projekten: " + failures.front()};
  return Meldung{title, k + " von " + n + " Projekten konnten nicht geändert werden: " + failures.front()};
}

std::vector<std::string> bearbeitbareStatus(std::string_view current) {
  std::vector<std::string> out;
  for (const auto& s : projects::STATUSES)
    if (s.key != "archiviert" || current == "archiviert") out.emplace_back(s.key);
  return out;
}

Flaeche flaecheLesen(std::string_view t) {
  std::string_view text = text::trim(t);
  // Empty input means no area and no error, unlike an unparsable or infinite value, which carries
  // an error text.
  if (text.empty()) return {};
  std::optional<double> n = csv::parseCsvNumber(text);
  if (!n || !std::isfinite(*n)) return {std::nullopt, std::string(texte::FLAECHE_UNGUELTIG)};
  return {n, std::nullopt};
}

std::optional<double> sollStundenLesen(std::string_view text) {
  std::optional<double> n = csv::parseCsvNumber(text::trim(text));
  // Target hours must be finite and strictly positive; zero, negative, empty and unparsable input
  // all give nullopt with no error text.
  if (!n || !std::isfinite(*n) || *n <= 0) return std::nullopt;
  return n;
}

}  // namespace brixel::projecthub
