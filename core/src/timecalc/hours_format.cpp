#include "brixel/timecalc/hours_format.hpp"

#include <cmath>
#include <cstdio>

#include "brixel/format/format_de.hpp"
#include "brixel/timecalc/net_minutes.hpp"

namespace brixel::timecalc {
namespace {

std::string hourText(long long absMinutes) {
  long long h = absMinutes / 60;
  long long m = absMinutes % 60;
  char buf[48];
  if (m == 0) std::snprintf(buf, sizeof buf, "%lldh", h);
  else std::snprintf(buf, sizeof buf, "%lld:%02lldh", h, m);
  return buf;
}

}  // namespace

std::string formatHours(int minutes) {
  long long m = minutes;
  std::string out = m < 0 ? "-" : "";
  return out.append(hourText(m < 0 ? -m : m));
}

std::string formatBalance(int minutes) {
  if (minutes == 0) return "\u00b10:00h";
  long long m = minutes;
  std::string out = m > 0 ? "+" : "-";
  return out.append(hourText(m < 0 ? -m : m));
}

std::string formatOvertimeEstimate(double minutes) {
  if (std::isnan(minutes)) minutes = 0;
  std::string sign = minutes < 0 ? "\u2212" : "+";
  return sign.append(hourText(wholeMinutes(std::fabs(minutes))));
}

std::string formatDecimalHours(double minutes, int decimals) {
  return format::formatDecimalComma(minutes / 60, decimals);
}

std::string formatDuration(int minutes) {
  long long m = minutes < 0 ? 0 : minutes;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lldh %02lldmin", m / 60, m % 60);
  return buf;
}

}  // namespace brixel::timecalc
