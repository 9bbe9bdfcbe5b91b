#pragma once
// JS value <-> C++ helpers shared by the binding files. Dates cross as plain objects
// {year, month (1-12), day, hour, minute, second, millisecond} of local wall-clock time
// (registered once, in calendar_bindings.cpp).
#include <emscripten/val.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"

namespace brixel::wasm {

using emscripten::val;

inline std::string strField(const val& obj, const char* key) {
  val v = obj[key];
  return v.isString() ? v.as<std::string>() : std::string();
}

inline double numField(const val& obj, const char* key, double fallback) {
  val v = obj[key];
  return v.isNumber() ? v.as<double>() : fallback;
}

// The items of a JS array read one by one with read(item, index); none when it is no array.
template <typename Read>
auto listFrom(const val& list, Read read) {
  std::vector<decltype(read(list, 0u))> out;
  if (!list.isArray()) return out;
  const unsigned n = list["length"].as<unsigned>();
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) out.push_back(read(list[i], i));
  return out;
}

template <typename T, std::size_t N>
val arrayOf(const std::array<T, N>& items) {
  val out = val::array();
  for (std::size_t i = 0; i < N; ++i) out.set(i, val(std::string(items[i])));
  return out;
}

template <std::size_t N>
val arrayOf(const std::array<int, N>& items) {
  val out = val::array();
  for (std::size_t i = 0; i < N; ++i) out.set(i, items[i]);
  return out;
}

inline val stringsToVal(const std::vector<std::string>& items) {
  val out = val::array();
  for (std::size_t i = 0; i < items.size(); ++i) out.set(i, items[i]);
  return out;
}

// The strings of a JS array; other items are skipped.
inline std::vector<std::string> stringsFrom(const val& list) {
  std::vector<std::string> out;
  for (const val& item : listFrom(list, [](const val& v, unsigned) { return v; }))
    if (item.isString()) out.push_back(item.as<std::string>());
  return out;
}

inline val textOrNull(const std::optional<std::string_view>& text) {
  return text ? val(std::string(*text)) : val::null();
}

inline val optionalDate(const std::optional<calendar::LocalDateTime>& d) { return d ? val(*d) : val::null(); }

inline std::optional<calendar::LocalDateTime> optionalDateFrom(const val& d) {
  if (d.isNull() || d.isUndefined()) return std::nullopt;
  return d.as<calendar::LocalDateTime>();
}

// A "YYYY-MM-DD" text or a wall-clock object; nothing for null, undefined or an unreadable text.
inline std::optional<calendar::LocalDateTime> dateOrTextFrom(const val& d) {
  if (d.isString()) return calendar::parseDateStr(d.as<std::string>());
  return optionalDateFrom(d);
}

// The whole numbers of a JS array; other items read as -1.
inline std::vector<int> intsFrom(const val& list) {
  return listFrom(list, [](const val& v, unsigned) { return v.isNumber() ? static_cast<int>(v.as<double>()) : -1; });
}

// Rules that read a date either as "YYYY-MM-DD" text or as a wall-clock object.
template <typename Rule>
auto withDateOrText(const val& d, Rule rule) {
  if (d.isString()) return rule(std::string_view(d.as<std::string>()));
  return rule(d.as<calendar::LocalDateTime>());
}

}  // namespace brixel::wasm
