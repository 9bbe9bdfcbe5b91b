#include "brixel/absences/messages.hpp"

#include <cstdio>

#include "brixel/absences/absence.hpp"
#include "brixel/calendar/labels_de.hpp"
#include "numbers_internal.hpp"

namespace brixel::absences {
namespace {

std::string dayText(std::string_view date) {
  std::string text = calendar::formatDateDE(date);
  return text.empty() ? std::string(date) : text;
}

std::string hoursPart(std::optional<double> hours) {
  return hours && *hours > 0 ? " (" + detail::zahlText(*hours) + " h)" : "";
}

// "05.01.26, 14:30"
std::string zeitpunktText(const calendar::LocalDateTime& at) {
  const calendar::LocalDateTime t = calendar::normalize(at);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d, %02d:%02d", t.day, t.month, ((t.year % 100) + 100) % 100, t.hour,
                t.minute);
  return buf;
}

std::string vermerkText(const Vermerk& v) {
  std::string out;
  if (v.von) out = "von " + (v.von->empty() ? std::string("Unbekannt") : *v.von);
  if (v.am) out += (out.empty() ? "" : " · ") + zeitpunktText(*v.am);
  return out.empty() ? "—" : out;
}

}  // namespace

std::string zeitraumText(std::string_view fromDate, std::string_view toDate) {
  if (fromDate == toDate) return dayText(fromDate);
  return dayText(fromDate) + "–" + dayText(toDate);
}

std::string antragText(std::string_view type, std::string_view fromDate, std::string_view toDate) {
  std::string t(type);
  return fromDate == toDate ? t + " am " + dayText(fromDate) : t + " " + zeitraumText(fromDate, toDate);
}

std::string antragPushText(std::string_view name, std::string_view type, std::string_view fromDate,
                           std::string_view toDate) {
  return std::string(name) + ": " + antragText(type, fromDate, toDate);
}

std::string antragGesendetText(std::string_view type, std::string_view fromDate, std::string_view toDate,
                               std::optional<double> hours) {
  return std::string(type) + " für " + zeitraumText(fromDate, toDate) + hoursPart(hours) +
         " beantragt. Dein Chef muss ihn noch bestätigen.";
}

std::string eingetragenText(std::string_view type, std::string_view fromDate, std::string_view toDate,
                            std::optional<double> hours) {
  return std::string(type) + " für " + zeitraumText(fromDate, toDate) + hoursPart(hours) + " eingetragen.";
}

std::string_view entscheidungTitel(bool genehmigt) {
  return genehmigt ? texte::ANTRAG_GENEHMIGT : texte::ANTRAG_ABGELEHNT;
}

std::string entscheidungPushText(std::string_view deciderName, bool genehmigt, std::string_view type,
                                 std::string_view fromDate, std::string_view toDate) {
  std::string name(deciderName.empty() ? texte::DEIN_CHEF : deciderName);
  return name + " hat deinen Antrag (" + antragText(type, fromDate, toDate) + ") " +
         std::string(genehmigt ? GENEHMIGT : ABGELEHNT) + ".";
}

std::string_view approvalLabel(std::string_view approvalStatus) {
  if (approvalStatus == BEANTRAGT) return "Beantragt";
  if (approvalStatus == ABGELEHNT) return "Abgelehnt";
  return "Genehmigt";
}

std::vector<std::string> verlaufZeilen(std::string_view approvalStatus, const Vermerk& erstellt,
                                       const Vermerk& entschieden, std::string_view approvalNote) {
  std::vector<std::string> lines{"Erstellt: " + vermerkText(erstellt)};
  if (approvalStatus == BEANTRAGT)
    lines.push_back("Status: Wartet auf Freigabe");
  else
    lines.push_back(std::string(approvalLabel(approvalStatus)) + ": " + vermerkText(entschieden));
  if (!approvalNote.empty()) lines.push_back("Anmerkung: " + std::string(approvalNote));
  return lines;
}

}  // namespace brixel::absences
