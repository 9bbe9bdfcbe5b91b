// The monthly report's figures and its change lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/csv/csv_number.hpp"
#include "brixel/holidays/work_days.hpp"
#include "brixel/text/js_number.hpp"
#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timeaccount/timeaccount.hpp"
#include "days.hpp"

namespace brixel::timeaccount {

namespace {

constexpr std::array<std::string_view, 7> ABSENCE_ORDER = {"Urlaub",       "Krank", "SKUG",       "Berufsschule",
                                                           "ÜBA",          "Sonstiges", "Überstunden"};

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

Monatsbericht monatsbericht(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                            int year, int month, const absences::Betrieb& betrieb, const absences::Person& person,
                            std::string_view orgCutoff, std::string_view personCutoff, std::string_view earliestEver,
                            std::string_view today) {
  Monatsbericht r;
  const std::string prefix = std::to_string(year) + "-" + twoDigits(month);
  const std::string from = prefix + "-01";
  const std::string to = prefix + "-" + twoDigits(calendar::daysInMonth(year, month));
  std::vector<Eintrag> ofMonth;
  std::map<std::string, int> sites;
  std::set<std::string> days;
  for (const auto& e : entries) {
    if (e.date.substr(0, 7) != prefix) continue;
    ofMonth.push_back(e);
    const int net = detail::strictMinutes(e.from_time, e.to_time, e.pause_min);
    r.istMin += net;
    const double pause = std::isfinite(e.pause_min) ? text::roundHalfUp(e.pause_min) : 0;
    r.pausenMin += static_cast<int>(std::max(0.0, pause));
    days.insert(e.date.substr(0, 10));
    sites[std::string(text::trim(e.site)).empty() ? "Ohne Projekt" : e.site] += net;
  }
  r.tageErfasst = static_cast<int>(days.size());
  for (const auto& [site, minutes] : sites) r.baustellen.push_back({site, minutes});
  std::stable_sort(r.baustellen.begin(), r.baustellen.end(),
                   [](const auto& a, const auto& b) { return a.minutes > b.minutes; });

  const auto start = kontoStartFuer(orgCutoff, personCutoff, earliestEver.empty() ? std::string_view(from) : earliestEver);
  const auto workDays = holidays::workDaysOf({}, betrieb.work_days);
  const auto personDays = arbeitstageFuer(betrieb, person);
  r.sollMin = berechneSollMinuten(from, to, start, absences, personDays, betrieb.bundesland,
                                  tagesSollMinuten(betrieb, person), today);
  r.saldoMin = r.istMin - r.sollMin;
  r.saldoText = r.saldoMin == 0 ? "±0:00h" : timecalc::formatBalance(r.saldoMin);
  r.vollstaendig = vollstaendigkeit(Regel::eigene, ofMonth, absences, from, to, workDays, betrieb.bundesland, today);

  // Days per absence type: the first absence read that covers a working day that is no holiday.
  auto a = detail::dayNumber(from), b = detail::dayNumber(to);
  std::map<std::string, int> perType;
  const auto list = detail::spans(absences);
  const auto free = detail::holidayDays(*a, *b, betrieb.bundesland);
  for (std::int64_t d = *a; d <= *b; ++d) {
    if (!detail::isWorkDay(d, workDays) || free.count(d)) continue;
    if (auto s = detail::covering(list, d, [](const absences::Absence&) { return true; }))
      ++perType[absences::typeOrSonstiges(s->absence->type).data()];
  }
  for (auto type : ABSENCE_ORDER)
    if (auto it = perType.find(std::string(type)); it != perType.end()) r.abwesenheiten.push_back({it->first, it->second});
  return r;
}

std::vector<std::string> aenderungsZeilen(const AenderungsSeite& before, const AenderungsSeite& after) {
  std::vector<std::string> lines;
  auto changed = [](const std::optional<std::string>& x, const std::optional<std::string>& y) {
    return (x || y) && x.value_or("") != y.value_or("");
  };
  auto arrow = [&](const char* label, const std::optional<std::string>& x, const std::optional<std::string>& y,
                   std::string_view empty, std::string_view unit) {
    if (!changed(x, y)) return;
    auto show = [&](const std::optional<std::string>& v) { return v && !v->empty() ? *v : std::string(empty); };
    lines.push_back(std::string(label) + show(x) + " → " + show(y) + std::string(unit));
  };
  arrow("Von: ", before.from, after.from, "", "");
  arrow("Bis: ", before.to, after.to, "", "");
  arrow("Pause: ", before.pause, after.pause, "0", " min");
  arrow("Projekt: ", before.site, after.site, "–", "");
  if (changed(before.note, after.note)) lines.emplace_back("Notiz geändert");
  if (changed(before.taetigkeit, after.taetigkeit)) lines.emplace_back("Tätigkeit geändert");
  return lines;
}

std::optional<double> korrekturWert(std::string_view type, std::string_view text) {
  if (typeLabel(type).empty()) return std::nullopt;
  auto v = csv::parseCsvNumber(text);
  if (!v || !std::isfinite(*v) || *v == 0) return std::nullopt;
  return v;
}

}  // namespace brixel::timeaccount
