#pragma once
// Day walking shared by the account figures (internal to core/timeaccount).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "brixel/absences/absence.hpp"
#include "brixel/calendar/local_date_time.hpp"

namespace brixel::timeaccount::detail {

// A calendar day as days since 1970-01-01; nothing for an unreadable text.
std::optional<std::int64_t> dayNumber(std::string_view text);
std::string dayText(std::int64_t day);

// Holidays of the state between two days, as day numbers.
std::unordered_set<std::int64_t> holidayDays(std::int64_t from, std::int64_t to, std::string_view state);

bool isWorkDay(std::int64_t day, const std::vector<int>& workDays);

// An absence's first and last day; nothing when a date is unreadable.
struct Span {
  std::int64_t from = 0;
  std::int64_t to = 0;
  const absences::Absence* absence = nullptr;
};
std::vector<Span> spans(const std::vector<absences::Absence>& list);
// The first span covering the day that passes the filter.
template <typename Filter>
const Span* covering(const std::vector<Span>& list, std::int64_t day, Filter filter) {
  for (const Span& s : list)
    if (s.from <= day && day <= s.to && filter(*s.absence)) return &s;
  return nullptr;
}

bool reducesTarget(const absences::Absence& a);

// The strict net minutes of the monthly report and the accounts (pause as a number).
int strictMinutes(std::string_view from, std::string_view to, double pause);

}  // namespace brixel::timeaccount::detail
