#pragma once
// Local (wall-clock) date and time without any time zone, plus civil-date
// arithmetic. Out-of-range fields roll over the way a JS Date constructor
// does (month 13 -> January of the next year, day 0 -> last day before).
#include <cstdint>
#include <optional>
#include <string_view>

namespace brixel::calendar {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date (month may be out of range).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);
// Inverse of daysFromCivil.
LocalDateTime civilFromDays(std::int64_t days);

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// Milliseconds since 1970-01-01 00:00 on the same wall clock (no zone).
std::int64_t toWallMs(const LocalDateTime& t);
LocalDateTime fromWallMs(std::int64_t ms);

// Fields brought into range (rolls over like a JS Date).
LocalDateTime normalize(const LocalDateTime& t);

LocalDateTime makeDate(int year, int month, int day);
LocalDateTime addDays(const LocalDateTime& t, int days);

// 0 = Sunday, 1 = Monday ... 6 = Saturday.
int weekday(const LocalDateTime& t);

// "YYYY-MM-DD" (exactly, valid calendar date) -> date at 00:00.
std::optional<LocalDateTime> parseDateStr(std::string_view text);

}  // namespace brixel::calendar
