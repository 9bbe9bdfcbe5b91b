#include "db/value.hpp"

namespace brixel::db {

Cell cell_of(const Value& value) {
  Cell cell;
  if (auto* i = std::get_if<std::int64_t>(&value)) {
    cell.kind = Cell::Kind::integer;
    cell.integer = *i;
  } else if (auto* d = std::get_if<double>(&value)) {
    cell.kind = Cell::Kind::real;
    cell.real = *d;
  } else if (auto* s = std::get_if<std::string>(&value)) {
    cell.kind = Cell::Kind::text;
    cell.text = *s;
  } else if (auto* b = std::get_if<bool>(&value)) {
    cell.kind = Cell::Kind::boolean;
    cell.integer = *b ? 1 : 0;
  }
  return cell;
}

Value value_of(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::integer: return cell.integer;
    case Cell::Kind::real: return cell.real;
    case Cell::Kind::text: return std::string(cell.text);
    case Cell::Kind::boolean: return cell.integer != 0;
    case Cell::Kind::null: break;
  }
  return Null{};
}

std::optional<std::string> Result::text(std::size_t row, std::size_t column) const {
  if (row >= rows.size() || column >= rows[row].size()) return std::nullopt;
  const Value& value = rows[row][column];
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return std::nullopt;
}

std::optional<std::int64_t> Result::integer(std::size_t row, std::size_t column) const {
  if (row >= rows.size() || column >= rows[row].size()) return std::nullopt;
  const Value& value = rows[row][column];
  if (auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d);
  if (auto* s = std::get_if<std::string>(&value)) {
    try {
      return std::stoll(*s);
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace brixel::db
