#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace brixel::db {

struct Null {
  bool operator==(const Null&) const = default;
};
// A bound parameter or a column value as the engine hands it back.
using Value = std::variant<Null, std::int64_t, double, std::string, bool>;
using Params = std::vector<Value>;

struct Result {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
  std::int64_t changes = 0;

  std::optional<std::string> text(std::size_t row, std::size_t column) const;
  std::optional<std::int64_t> integer(std::size_t row, std::size_t column) const;
  bool empty() const { return rows.empty(); }
};

}  // namespace brixel::db
