#include "brixel/calendar/local_date_time.hpp"

namespace brixel::calendar {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Bring the month into 1..12 first.
  std::int64_t m0 = m - 1;
  y += floorDiv(m0, 12);
  m = m0 - floorDiv(m0, 12) * 12 + 1;
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDateTime civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  LocalDateTime t;
  t.year = static_cast<int>(yoe + era * 400 + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  return t;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::int64_t toWallMs(const LocalDateTime& t) {
  // Far beyond any real date; keeps the arithmetic inside 64 bits.
  constexpr std::int64_t kYearLimit = 1'000'000;
  std::int64_t year = t.year < -kYearLimit ? -kYearLimit : (t.year > kYearLimit ? kYearLimit : t.year);
  std::int64_t days = daysFromCivil(year, t.month, 1) + (static_cast<std::int64_t>(t.day) - 1);
  return days * kMsPerDay + static_cast<std::int64_t>(t.hour) * 3'600'000 +
         static_cast<std::int64_t>(t.minute) * 60'000 + static_cast<std::int64_t>(t.second) * 1000 +
         t.millisecond;
}

LocalDateTime fromWallMs(std::int64_t ms) {
  std::int64_t days = floorDiv(ms, kMsPerDay);
  std::int64_t rest = ms - days * kMsPerDay;
  LocalDateTime t = civilFromDays(days);
  t.hour = static_cast<int>(rest / 3'600'000);
  t.minute = static_cast<int>(rest / 60'000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

LocalDateTime normalize(const LocalDateTime& t) { return fromWallMs(toWallMs(t)); }

LocalDateTime makeDate(int year, int month, int day) {
  LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  return normalize(t);
}

LocalDateTime addDays(const LocalDateTime& t, int days) {
  return fromWallMs(toWallMs(t) + static_cast<std::int64_t>(days) * kMsPerDay);
}

int weekday(const LocalDateTime& t) {
  std::int64_t days = floorDiv(toWallMs(t), kMsPerDay);
  // 1970-01-01 was a Thursday (4).
  std::int64_t w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

std::optional<LocalDateTime> parseDateStr(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int v[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lens[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k) {
    for (std::size_t i = 0; i < lens[k]; ++i) {
      char c = s[starts[k] + i];
      if (c < '0' || c > '9') return std::nullopt;
      v[k] = v[k] * 10 + (c - '0');
    }
  }
  if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > daysInMonth(v[0], v[1])) return std::nullopt;
  LocalDateTime t;
  t.year = v[0];
  t.month = v[1];
  t.day = v[2];
  return t;
}

}  // namespace brixel::calendar
