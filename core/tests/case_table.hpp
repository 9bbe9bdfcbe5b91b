#pragma once
// Loads the case tables shared with the WASM tests of the app.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "brixel/calendar/local_date_time.hpp"
#include "brixel/json/json.hpp"

namespace brixel::testing {

inline const json::Value& caseTable(const char* file) {
  // One parsed table per file name.
  static std::map<std::string, json::Value> tables;
  auto found = tables.find(file);
  if (found != tables.end()) return found->second;
  std::filesystem::path p = std::filesystem::path(BRIXEL_CASES_DIR) / file;
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  auto v = json::parse(ss.str());
  if (!v) ADD_FAILURE() << "cannot read " << p;
  return tables.emplace(file, v.value_or(json::Value{})).first->second;
}

inline const json::Value& group(const json::Value& table, std::string_view name) {
  static const json::Value empty;
  const json::Value* g = table.find(name);
  if (!g) ADD_FAILURE() << "no case group " << name;
  return g ? *g : empty;
}

// "YYYY-MM-DD[ HH:MM[:SS.mmm]]"
inline calendar::LocalDateTime dateArg(const json::Value& v) {
  calendar::LocalDateTime t;
  std::sscanf(v.string.c_str(), "%d-%d-%d %d:%d:%d.%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
              &t.millisecond);
  return t;
}

inline std::string dateText(const calendar::LocalDateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  return buf;
}

inline int intOf(const json::Value& v) { return static_cast<int>(v.number); }

inline std::string text(const json::Value& v) { return v.isString() ? v.string : std::string(); }
inline std::string text(const json::Value* v) { return v ? text(*v) : std::string(); }
inline double number(const json::Value* v, double fallback) { return v && v->isNumber() ? v->number : fallback; }

inline std::vector<int> ints(const json::Value* v) {
  std::vector<int> out;
  if (v && v->isArray())
    for (const json::Value& x : v->items) out.push_back(intOf(x));
  return out;
}

}  // namespace brixel::testing
