// The monthly report of one person as a printable page.
#include "brixel/documents/monatsbericht.hpp"

#include "brixel/calendar/labels_de.hpp"
#include "brixel/text/js_number.hpp"
#include "brixel/timecalc/hours_format.hpp"

namespace brixel::documents {

namespace {

constexpr std::string_view TABELLE = "width:100%;border-collapse:collapse;margin:8px 0 20px;font-size:12px";
constexpr std::string_view KOPFZELLE = "text-align:left;border-bottom:2px solid #111;padding:4px 6px";
constexpr std::string_view ZELLE = "border-bottom:1px solid #ddd;padding:4px 6px;vertical-align:top";

std::string monatLabel(int year, int month) {
  if (month < 1 || month > 12) return std::to_string(year);
  return std::string(calendar::MONTH_NAMES_DE[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(year);
}

std::string box(std::string_view label, const std::string& value, std::string_view colour = "#111") {
  return "<div style=\"flex:1;border:1px solid #ddd;border-radius:6px;padding:8px 10px\">"
         "<div style=\"font-size:10px;color:#666;text-transform:uppercase\">" +
         escapeHtml(label) + "</div><div style=\"font-size:16px;font-weight:bold;color:" + std::string(colour) +
         "\">" + escapeHtml(value) + "</div></div>";
}

std::string tabelle(const std::vector<std::string>& kopf, const std::vector<std::vector<std::string>>& zeilen) {
  std::string out = "<table style=\"" + std::string(TABELLE) + "\"><thead><tr>";
  for (const auto& k : kopf) out += "<th style=\"" + std::string(KOPFZELLE) + "\">" + escapeHtml(k) + "</th>";
  out += "</tr></thead><tbody>";
  for (const auto& z : zeilen) {
    out += "<tr>";
    for (const auto& zelle : z) out += "<td style=\"" + std::string(ZELLE) + "\">" + escapeHtml(zelle) + "</td>";
    out += "</tr>";
  }
  return out + "</tbody></table>";
}

std::string abschnitt(std::string_view titel) {
  return "<h2 style=\"font-size:14px;margin:16px 0 4px\">" + escapeHtml(titel) + "</h2>";
}

std::string anteil(int minutes, int total) {
  if (total <= 0) return "0%";
  return text::toFixed(text::roundHalfUp(minutes * 100.0 / total), 0) + "%";
}

}  // namespace

std::string abschlussZeile(const MonatsberichtKopf& kopf) {
  if (kopf.abgeschlossenAm.empty()) return "Nicht abgeschlossen";
  std::string out = "Abgeschlossen am " + calendar::formatDateDE(std::string_view(kopf.abgeschlossenAm));
  if (!kopf.abgeschlossenVon.empty()) out += " von " + kopf.abgeschlossenVon;
  return out;
}

std::string monatsberichtHtml(const MonatsberichtKopf& kopf, const timeaccount::Monatsbericht& zahlen,
                              const std::vector<AenderungsBlock>& aenderungen) {
  const std::string titel = "Monatsbericht – " + monatLabel(kopf.year, kopf.month);
  std::string wer = kopf.person;
  if (!kopf.organisation.empty()) wer += " · " + kopf.organisation;

  std::string html =
      "<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>" + escapeHtml(titel) +
      "</title></head><body style=\"font-family:Helvetica,Arial,sans-serif;margin:40px;color:#111\">";
  html += "<h1 style=\"font-size:20px;margin:0 0 4px\">" + escapeHtml(titel) + "</h1>";
  html += "<div style=\"color:#666;font-size:12px\">" + escapeHtml(wer) + "</div>";
  html += "<div style=\"font-size:12px;margin:4px 0 16px\">" + escapeHtml(abschlussZeile(kopf)) + "</div>";

  const std::string_view saldoFarbe = zahlen.saldoMin > 0 ? "#15803d" : zahlen.saldoMin < 0 ? "#b91c1c" : "#111";
  html += "<div style=\"display:flex;gap:8px;margin-bottom:16px\">";
  html += box("Ist-Stunden", timecalc::formatHours(zahlen.istMin));
  html += box("Soll-Stunden", timecalc::formatHours(zahlen.sollMin));
  html += box("Saldo", zahlen.saldoText, saldoFarbe);
  html += box("Pausen", timecalc::formatHours(zahlen.pausenMin));
  html += box("Vollständig", std::to_string(zahlen.vollstaendig.prozent) + "%");
  html += "</div>";

  html += abschnitt("Stunden nach Projekt");
  if (zahlen.baustellen.empty()) {
    html += "<p style=\"font-size:12px;color:#666\">Keine Einträge</p>";
  } else {
    std::vector<std::vector<std::string>> zeilen;
    for (const auto& b : zahlen.baustellen)
      zeilen.push_back({b.site, timecalc::formatHours(b.minutes), anteil(b.minutes, zahlen.istMin)});
    html += tabelle({"Projekt", "Stunden", "Anteil"}, zeilen);
  }

  if (!zahlen.abwesenheiten.empty()) {
    std::vector<std::vector<std::string>> zeilen;
    for (const auto& a : zahlen.abwesenheiten) zeilen.push_back({a.type, std::to_string(a.days) + " Tage"});
    html += abschnitt("Abwesenheiten") + tabelle({"Art", "Werktage"}, zeilen);
  }

  std::vector<std::vector<std::string>> aenderungsZeilen;
  for (const auto& a : aenderungen) {
    if (a.zeilen.empty()) continue;
    std::string wann = zeitpunktText(a.zeitpunkt);
    if (!a.bearbeiter.empty()) wann += (wann.empty() ? "" : " · ") + a.bearbeiter;
    std::string was;
    for (const auto& z : a.zeilen) was += (was.empty() ? "" : "; ") + z;
    aenderungsZeilen.push_back({wann, was});
  }
  if (!aenderungsZeilen.empty())
    html += abschnitt("Nachträgliche Änderungen") + tabelle({"Zeitpunkt · Bearbeiter", "Änderung"}, aenderungsZeilen);

  html += "<div style=\"margin-top:56px;width:260px;border-top:1px solid #111;padding-top:4px;font-size:11px\">"
          "Datum, Unterschrift Mitarbeiter</div>";
  return html + "</body></html>";
}

}  // namespace brixel::documents
