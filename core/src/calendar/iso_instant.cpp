#include "brixel/calendar/iso_instant.hpp"

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::calendar {
namespace {

bool digitsAt(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> parseIsoInstantMs(std::string_view s) {
  auto date = parseDateStr(s.substr(0, 10));
  if (!date) return std::nullopt;
  LocalDateTime t = *date;
  std::size_t i = 10;
  if (i == s.size()) return toWallMs(t);
  if (s[i] != 'T' && s[i] != ' ') return std::nullopt;
  if (!digitsAt(s, i + 1, 2, t.hour) || i + 3 >= s.size() || s[i + 3] != ':' ||
      !digitsAt(s, i + 4, 2, t.minute)) {
    return std::nullopt;
  }
  i += 6;
  if (i < s.size() && s[i] == ':') {
    if (!digitsAt(s, i + 1, 2, t.second)) return std::nullopt;
    i += 3;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
      std::size_t k = i + 1;
      int ms = 0, n = 0;
      while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
        if (n < 3) ms = ms * 10 + (s[k] - '0');
        ++n, ++k;
      }
      if (n == 0) return std::nullopt;
      for (; n < 3; ++n) ms *= 10;
      t.millisecond = ms;
      i = k;
    }
  }
  if (t.hour > 24 || t.minute > 59 || t.second > 59) return std::nullopt;
  std::int64_t offsetMin = 0;
  if (i < s.size()) {
    if (s[i] == 'Z' && i + 1 == s.size()) {
      ++i;
    } else if (s[i] == '+' || s[i] == '-') {
      int oh = 0, om = 0;
      if (!digitsAt(s, i + 1, 2, oh)) return std::nullopt;
      std::size_t k = i + 3;
      if (k < s.size() && s[k] == ':') ++k;
      if (!digitsAt(s, k, 2, om) || k + 2 != s.size()) return std::nullopt;
      offsetMin = (s[i] == '-' ? -1 : 1) * (oh * 60 + om);
      i = s.size();
    } else {
      return std::nullopt;
    }
  }
  return toWallMs(t) - offsetMin * 60'000;
}

}  // namespace brixel::calendar
