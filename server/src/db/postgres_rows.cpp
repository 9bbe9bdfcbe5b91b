#include "db/postgres_rows.hpp"

#include <charconv>

namespace brixel::db::pg {

namespace {

// Type OIDs the API distinguishes.
constexpr Oid bool_oid = 16, int8_oid = 20, int2_oid = 21, int4_oid = 23, float4_oid = 700,
              float8_oid = 701, numeric_oid = 1700, timestamptz_oid = 1184;

// "2026-05-07 10:00:00.12+00" → "2026-05-07T10:00:00.12+00:00" (the stored form of both engines),
// written into `out`, whose storage is reused from cell to cell.
void canonical_timestamp(std::string_view text, std::string& out) {
  out.assign(text);
  if (out.size() > 10 && out[10] == ' ') out[10] = 'T';
  if (out.size() >= 3 && (out[out.size() - 3] == '+' || out[out.size() - 3] == '-')) out += ":00";
}

class Row final : public RowView {
 public:
  explicit Row(PGresult* result) : result_(result) {
    int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c) types_.push_back(PQftype(result, c));
  }
  void move_to(int row) { row_ = row; }
  std::size_t size() const override { return types_.size(); }
  Cell cell(std::size_t column) const override {
    int c = static_cast<int>(column);
    Cell out;
    if (PQgetisnull(result_, row_, c)) return out;
    const char* text = PQgetvalue(result_, row_, c);
    int length = PQgetlength(result_, row_, c);
    switch (types_[column]) {
      case bool_oid:
        out.kind = Cell::Kind::boolean;
        out.integer = text[0] == 't' ? 1 : 0;
        break;
      case int2_oid:
      case int4_oid:
      case int8_oid:
        // The engine's digits are already the JSON form.
        out.kind = Cell::Kind::integer;
        out.text = std::string_view(text, static_cast<std::size_t>(length));
        std::from_chars(text, text + length, out.integer);
        break;
      case float4_oid:
      case float8_oid:
      case numeric_oid:
        out.kind = Cell::Kind::real;
        std::from_chars(text, text + length, out.real);
        break;
      case timestamptz_oid:
        // Valid until the next cell() call, like every other text view.
        canonical_timestamp(std::string_view(text, static_cast<std::size_t>(length)), timestamp_);
        out.kind = Cell::Kind::text;
        out.text = timestamp_;
        break;
      default:
        out.kind = Cell::Kind::text;
        out.text = std::string_view(text, static_cast<std::size_t>(length));
    }
    return out;
  }

 private:
  PGresult* result_;
  int row_ = 0;
  std::vector<Oid> types_;
  mutable std::string timestamp_;
};

}  // namespace

DbError error_from(PGresult* result, PGconn* connection) {
  auto field = [&](int code) -> std::string {
    const char* value = result ? PQresultErrorField(result, code) : nullptr;
    return value ? value : "";
  };
  std::string state = field(PG_DIAG_SQLSTATE);
  std::string message = field(PG_DIAG_MESSAGE_PRIMARY);
  if (message.empty()) message = PQerrorMessage(connection);
  if (state.empty()) state = "08006";
  DbError error(state, message, field(PG_DIAG_MESSAGE_DETAIL), field(PG_DIAG_MESSAGE_HINT));
  if (state == "23514") error.constraint = field(PG_DIAG_CONSTRAINT_NAME);
  return error;
}

TextParams::TextParams(const Params& params) : texts_(params.size()), values_(params.size()) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    const Value& value = params[i];
    if (std::holds_alternative<Null>(value)) continue;
    if (auto* text = std::get_if<std::string>(&value)) texts_[i] = *text;
    else if (auto* number = std::get_if<std::int64_t>(&value)) texts_[i] = std::to_string(*number);
    else if (auto* flag = std::get_if<bool>(&value)) texts_[i] = *flag ? "true" : "false";
    else if (auto* real = std::get_if<double>(&value)) {
      char buffer[64];
      auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *real);
      texts_[i] = error == std::errc() ? std::string(buffer, end) : "NaN";
    }
    values_[i] = texts_[i].c_str();
  }
}

void each_row(PGresult* result, const std::function<void(const RowView&)>& handle) {
  Row row(result);
  int rows = PQntuples(result);
  for (int r = 0; r < rows; ++r) {
    row.move_to(r);
    handle(row);
  }
}

std::int64_t affected_rows(PGresult* result) {
  const char* affected = PQcmdTuples(result);
  return affected && *affected ? std::stoll(affected) : 0;
}

}  // namespace brixel::db::pg
