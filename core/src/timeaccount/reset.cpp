// The fresh-start reset's guard and texts.
#include <algorithm>

#include "brixel/calendar/local_date_time.hpp"
#include "brixel/text/js_number.hpp"
#include "brixel/timeaccount/timeaccount.hpp"

namespace brixel::timeaccount {

const ResetUmfang* resetUmfang(std::string_view key) {
  for (const auto& u : RESET_UMFAENGE)
    if (u.key == key) return &u;
  return nullptr;
}

std::string resetFehler(const std::vector<std::string>& scopes, std::string_view cutoff) {
  if (scopes.empty()) return "Kein Umfang gewählt.";
  for (const auto& s : scopes)
    if (!resetUmfang(s)) return "Unbekannter Umfang: " + s;
  if (cutoff.size() != 10 || !calendar::parseDateStr(cutoff)) return "Ungültiger Stichtag.";
  return "";
}

bool resetBestaetigt(std::string_view typed) {
  std::string t(text::trim(typed));
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return t == RESET_BESTAETIGUNG;
}

std::string resetAnzahlen(const ResetAnzahlen& counts) {
  std::string list;
  for (const auto& [key, n] : counts) {
    const ResetUmfang* u = resetUmfang(key);
    if (!u) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(n) + " " + std::string(u->label);
  }
  return list;
}

std::string resetErgebnisText(const ResetAnzahlen& counts) {
  return "In den Papierkorb gelegt: " + resetAnzahlen(counts) +
         ".\n\nDu kannst das unten unter „Verlauf\" wieder rückgängig machen.";
}

std::string undoErgebnisText(const ResetAnzahlen& restored, const ResetAnzahlen& purged) {
  ResetAnzahlen gone;
  for (const auto& p : purged)
    if (p.second > 0 && resetUmfang(p.first)) gone.push_back(p);
  if (gone.empty()) return "Die Daten sind wieder da.";
  const std::string back = resetAnzahlen(restored);
  return "Wiederhergestellt: " + (back.empty() ? std::string("nichts") : back) +
         ".\nNicht mehr da (der Papierkorb war schon geleert): " + resetAnzahlen(gone) + ".";
}

}  // namespace brixel::timeaccount
