#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brixel::db {

struct Null {
  bool operator==(const Null&) const = default;
};
// A bound parameter or a column value as the engine hands it back.
using Value = std::variant<Null, std::int64_t, double, std::string, bool>;
using Params = std::vector<Value>;

// One column of the current row, read in place without copying.
struct Cell {
  enum class Kind { null, integer, real, text, boolean } kind = Kind::null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;  // text; for an integer, its decimal digits when the engine gives them
};

class RowView {
 public:
  virtual ~RowView() = default;
  virtual std::size_t size() const = 0;
  virtual Cell cell(std::size_t column) const = 0;
};

Cell cell_of(const Value& value);
Value value_of(const Cell& cell);

struct Result {
  std::vector<std::vector<Value>> rows;
  std::int64_t changes = 0;

  std::optional<std::string> text(std::size_t row, std::size_t column) const;
  std::optional<std::int64_t> integer(std::size_t row, std::size_t column) const;
  bool empty() const { return rows.empty(); }
};

}  // namespace brixel::db
