// Account start, targets, texts and the account figures.
#include <algorithm>
#include <cmath>

#include "brixel/calendar/labels_de.hpp"
#include "brixel/format/format_de.hpp"
#include "brixel/holidays/work_days.hpp"
#include "brixel/text/js_number.hpp"
#include "brixel/timecalc/hours_format.hpp"
#include "brixel/timecalc/net_minutes.hpp"
#include "brixel/timeaccount/timeaccount.hpp"
#include "days.hpp"

namespace brixel::timeaccount {

using detail::dayNumber;
using detail::dayText;

std::optional<calendar::LocalDateTime> parseKontoDatum(std::string_view text) {
  if (text.size() < 10) return std::nullopt;
  return calendar::parseDateStr(text.substr(0, 10));
}

std::string formatKontoDatum(std::string_view text) {
  auto d = parseKontoDatum(text);
  return d ? calendar::formatDateDE(*d) : std::string();
}

std::string formatKontoDatumKurz(std::string_view text) {
  std::string full = formatKontoDatum(text);
  return full.empty() ? full : full.substr(0, 6) + full.substr(8);
}

namespace {

std::optional<std::string> latest(std::initializer_list<std::string_view> texts) {
  std::optional<std::string> out;
  for (auto t : texts) {
    auto d = parseKontoDatum(t);
    if (!d) continue;
    std::string s = calendar::toDateStr(*d);
    if (!out || s > *out) out = s;
  }
  return out;
}

int minutesOfHours(double hours) { return static_cast<int>(text::roundHalfUp(60 * hours)); }

double dailyHours(const absences::Betrieb& betrieb, const absences::Person& person) {
  if (person.daily_hours > 0) return person.daily_hours;
  if (betrieb.daily_hours > 0) return betrieb.daily_hours;
  return absences::DEFAULT_DAILY_HOURS;
}

}  // namespace

std::optional<std::string> kontoStartFuer(std::string_view orgCutoff, std::string_view personCutoff,
                                          std::string_view firstEntry) {
  return latest({orgCutoff, personCutoff, firstEntry});
}

std::optional<std::string> stichtagFuer(std::string_view orgCutoff, std::string_view personCutoff) {
  return latest({orgCutoff, personCutoff});
}

std::string ersterEintrag(const std::vector<Eintrag>& entries) {
  std::string first;
  for (const auto& e : entries)
    if (parseKontoDatum(e.date) && (first.empty() || e.date.substr(0, 10) < first)) first = e.date.substr(0, 10);
  return first;
}

int tagesSollMinuten(const absences::Betrieb& betrieb, const absences::Person& person) {
  return minutesOfHours(dailyHours(betrieb, person));
}

std::string tagesStundenText(const absences::Betrieb& betrieb, const absences::Person& person) {
  return format::formatNumberDE(dailyHours(betrieb, person), 2);
}

std::vector<int> arbeitstageFuer(const absences::Betrieb& betrieb, const absences::Person& person) {
  return holidays::workDaysOf(person.work_days, betrieb.work_days);
}

int berechneSollMinuten(std::string_view from, std::string_view to, const std::optional<std::string>& kontoStart,
                        const std::vector<absences::Absence>& absences, const std::vector<int>& workDays,
                        std::string_view state, int dailyMinutes, std::string_view today) {
  auto a = dayNumber(from), b = dayNumber(to), t = dayNumber(today);
  if (!a || !b || !t || *a > *b) return 0;
  std::int64_t start = *a;
  if (kontoStart) {
    auto k = dayNumber(*kontoStart);
    if (k) start = std::max(start, *k);
  }
  const std::int64_t end = std::min(*b, *t);
  if (start > end) return 0;
  const auto free = detail::holidayDays(start, end, state);
  const auto list = detail::spans(absences);
  const auto days = holidays::workDaysOf(workDays);
  int total = 0;
  for (std::int64_t d = start; d <= end; ++d) {
    if (!detail::isWorkDay(d, days) || free.count(d)) continue;
    if (detail::covering(list, d, detail::reducesTarget)) continue;
    total += dailyMinutes;
  }
  return total;
}

std::string kontoText(int minutes) {
  if (minutes == 0) return "±0h";
  return (minutes > 0 ? "+" : "-") + timecalc::formatHours(std::abs(minutes));
}

std::string differenzText(int minutes) {
  if (minutes == 0) return "0:00 h";
  return (minutes > 0 ? "+ " : "- ") + timecalc::formatHours(std::abs(minutes));
}

std::string_view typeLabel(std::string_view type) {
  if (type == "overtime") return "Überstunden";
  if (type == "vacation") return "Urlaubstage";
  if (type == "sick") return "Krankheitstage";
  return "";
}

std::string_view typeUnit(std::string_view type) {
  if (type == "overtime") return "Stunden";
  if (type == "vacation" || type == "sick") return "Tage";
  return "";
}

std::string fmtDelta(double delta, std::string_view type) {
  const std::string sign = delta > 0 ? "+" : "";
  if (type == "overtime") return sign + format::formatNumberDE(delta, 2) + " h";
  return sign + format::formatNumberDE(delta, 2) + (std::abs(delta) == 1 ? " Tag" : " Tage");
}

Korrekturen korrekturSummen(const std::vector<Korrektur>& rows) {
  Korrekturen k;
  for (const auto& r : rows) {
    const double d = r.delta && std::isfinite(*r.delta) ? *r.delta : 0;
    if (r.type == "overtime") k.overtime += d;
    else if (r.type == "vacation") k.vacation += d;
    else if (r.type == "sick") k.sick += d;
  }
  return k;
}

// --- Own account, periods, team -----------------------------------------------------------

namespace {

// Σ strict net minutes of the entries dated in [from, to] (either bound may be absent).
int istIn(const std::vector<Eintrag>& entries, std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
  int sum = 0;
  for (const auto& e : entries) {
    auto d = dayNumber(e.date);
    if (!d || (from && *d < *from) || (to && *d > *to)) continue;
    sum += detail::strictMinutes(e.from_time, e.to_time, e.pause_min);
  }
  return sum;
}

std::optional<std::int64_t> dayOf(const std::optional<std::string>& text) {
  return text ? dayNumber(*text) : std::nullopt;
}

}  // namespace

GoKonto goKonto(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                const absences::Betrieb& betrieb, const absences::Person& person, std::string_view orgCutoff,
                std::string_view personCutoff, std::string_view today) {
  GoKonto k;
  k.erster = ersterEintrag(entries);
  k.stichtag = stichtagFuer(orgCutoff, personCutoff).value_or("");
  auto start = kontoStartFuer(orgCutoff, personCutoff, k.erster);
  const std::string hours = tagesStundenText(betrieb, person);
  const bool vonStichtag = start && !k.stichtag.empty() && *start == k.stichtag;
  k.sollZeile = vonStichtag ? "Soll (Werktage ab " + formatKontoDatum(*start) + " × " + hours + " h)"
                            : "Soll (Werktage ab erstem Eintrag × " + hours + " h)";
  k.kontoText = kontoText(0);
  if (!start) return k;
  k.hatKonto = true;
  k.start = *start;
  k.istMin = istIn(entries, dayOf(k.stichtag.empty() ? std::nullopt : std::optional(k.stichtag)), dayNumber(today));
  k.sollMin = berechneSollMinuten(*start, today, start, absences, arbeitstageFuer(betrieb, person),
                                  betrieb.bundesland, tagesSollMinuten(betrieb, person), today);
  k.kontoMin = k.istMin - k.sollMin;
  k.kontoText = kontoText(k.kontoMin);
  return k;
}

Periode periodenZahlen(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                       std::string_view from, std::string_view to, const std::optional<std::string>& kontoStart,
                       const std::vector<int>& workDays, std::string_view state, int dailyMinutes,
                       std::string_view today) {
  Periode p;
  p.istMin = istIn(entries, dayNumber(from), dayNumber(to));
  p.sollMin = berechneSollMinuten(from, to, kontoStart, absences, workDays, state, dailyMinutes, today);
  p.diffMin = p.istMin - p.sollMin;
  p.diffText = differenzText(p.diffMin);
  return p;
}

TeamZeile teamKontoZeile(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                         std::string_view from, std::string_view to, const absences::Betrieb& betrieb,
                         const absences::Person& person, std::string_view orgCutoff, std::string_view personCutoff,
                         std::string_view today) {
  TeamZeile z;
  if (entries.empty()) return z;
  auto start = kontoStartFuer(orgCutoff, personCutoff, ersterEintrag(entries));
  const auto days = arbeitstageFuer(betrieb, person);
  const int daily = tagesSollMinuten(betrieb, person);
  auto row = [&](std::string_view a, std::string_view b, int& soll, int& ist) {
    soll = berechneSollMinuten(a, b, start, absences, days, betrieb.bundesland, daily, today);
    auto lo = dayNumber(a);
    if (auto s = dayOf(start); s && lo && *s > *lo) lo = s;
    ist = istIn(entries, lo, dayNumber(b));
  };
  row(from, to, z.sollMin, z.istMin);
  z.diffMin = z.istMin - z.sollMin;
  const std::string jan1 = std::string(today.substr(0, 4)) + "-01-01";
  int soll = 0, ist = 0;
  row(jan1, today, soll, ist);
  z.jahresDiffMin = ist - soll;
  return z;
}

Kennzahlen berechneKennzahlen(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                              const Korrekturen& korrekturen, const absences::Betrieb& betrieb,
                              const absences::Person& person, std::string_view orgCutoff,
                              std::string_view personCutoff, std::string_view today) {
  Kennzahlen k;
  const std::string first = ersterEintrag(entries);
  auto start = kontoStartFuer(orgCutoff, personCutoff, first);
  k.kontoStart = start.value_or("");
  auto t = dayNumber(today);
  auto s = dayOf(start);
  const std::string month = std::string(today.substr(0, 7));
  for (const auto& e : entries) {
    auto d = dayNumber(e.date);
    if (!d || !t || *d > *t) continue;
    if (s && *d < *s) {
      ++k.ausgeblendeteEintraege;
      continue;
    }
    const int net = timecalc::calcNetMinutes(e.from_time, e.to_time, e.pause_min);
    k.istMin += net;
    if (e.date.substr(0, 7) == month) {
      k.monatMin += net;
      ++k.monatEintraege;
    }
  }
  if (start)
    k.sollMin = berechneSollMinuten(*start, today, start, absences, arbeitstageFuer(betrieb, person),
                                    betrieb.bundesland, tagesSollMinuten(betrieb, person), today);
  k.kontoMin = k.istMin - k.sollMin + minutesOfHours(korrekturen.overtime);
  std::vector<absences::Absence> approved;
  for (const auto& a : absences)
    if (absences::isApproved(a)) approved.push_back(a);
  auto today_date = parseKontoDatum(today).value_or(calendar::LocalDateTime{});
  k.urlaub = absences::resturlaub(approved, betrieb, person, start ? parseKontoDatum(*start) : std::nullopt,
                                  korrekturen.vacation, today_date);
  return k;
}

double ueberstundenSchaetzung(const std::vector<Eintrag>& entries, const std::vector<absences::Absence>& absences,
                              int year, const absences::Betrieb& betrieb, const absences::Person& person,
                              std::string_view cutoff, double overtimeCorrection, std::string_view today) {
  const double corr = 60 * overtimeCorrection;
  const std::string y = std::to_string(year);
  std::vector<Eintrag> ofYear;
  for (const auto& e : entries)
    if (e.date.substr(0, 4) == y && parseKontoDatum(e.date)) ofYear.push_back(e);
  if (ofYear.empty()) return text::roundHalfUp(corr);
  auto c = dayNumber(cutoff);
  const int ist = istIn(ofYear, c, std::nullopt);
  const std::string jan1 = y + "-01-01", dec31 = y + "-12-31";
  auto start = kontoStartFuer(cutoff, "", ersterEintrag(ofYear)).value_or(jan1);
  if (start < jan1) start = jan1;
  const std::string end = (today.substr(0, 4) == y && std::string(today) < dec31) ? std::string(today) : dec31;
  // Working days minus approved target-reducing absence days in the span, at least 0.
  const auto days = arbeitstageFuer(betrieb, person);
  long long target = 0;
  auto a = dayNumber(start), b = dayNumber(end);
  if (a && b && *a <= *b) {
    const auto free = detail::holidayDays(*a, *b, betrieb.bundesland);
    const auto list = detail::spans(absences);
    for (std::int64_t d = *a; d <= *b; ++d) {
      if (!detail::isWorkDay(d, days) || free.count(d)) continue;
      if (!detail::covering(list, d, detail::reducesTarget)) ++target;
    }
  }
  const double daily = tagesSollMinuten(betrieb, person);
  return text::roundHalfUp(ist - static_cast<double>(target) * daily + corr);
}

}  // namespace brixel::timeaccount
