#pragma once
// Work-day sets (weekday numbers, 0 = Sunday … 6 = Saturday) and the working-day count.
#include <array>
#include <string_view>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::holidays {

using WorkDays = std::vector<int>;

inline constexpr std::array<int, 5> DEFAULT_WORK_DAYS = {1, 2, 3, 4, 5};

// Sorted, without repeats and without numbers outside 0..6; may be empty.
WorkDays normalizeWorkDays(const std::vector<int>& days);

// The set a computation uses: the person's when not empty, else the organisation's,
// else Monday to Friday. Never empty, always sorted.
WorkDays workDaysOf(const std::vector<int>& person, const std::vector<int>& organization = {});

// A tap on a weekday in the settings: adds it or takes it out, but never the last one.
WorkDays toggleWorkDay(const std::vector<int>& days, int day);

// True when the date's weekday is not in the set (an empty set means Monday to Friday).
bool isWeekendDay(const calendar::LocalDateTime& date, const std::vector<int>& workDays = {});

// Days from the start's calendar day to the end's (both included) whose weekday is in
// the set and that are no holiday of the state; 0 when the end lies before the start.
long long getWorkingDays(const calendar::LocalDateTime& start, const calendar::LocalDateTime& end,
                         std::string_view state, const std::vector<int>& workDays = {});

}  // namespace brixel::holidays
