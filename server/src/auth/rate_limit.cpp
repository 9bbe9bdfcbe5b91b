#include "auth/rate_limit.hpp"

#include "util/crypto.hpp"

namespace brixel::auth {

std::optional<long long> hit(db::Session& session, const Limit& limit, std::string_view subject,
                             long long now_seconds) {
  std::string bucket = crypto::sha256_hex(std::string(limit.scope) + "\n" + std::string(subject));
  auto row = session.query("SELECT window_start, hits FROM auth_rate_limits WHERE bucket = ?", {bucket});
  if (row.empty()) {
    session.query("INSERT INTO auth_rate_limits (bucket, window_start, hits) VALUES (?, ?, 1)",
                  {bucket, static_cast<double>(now_seconds)});
    return std::nullopt;
  }
  const auto& start_value = row.rows[0][0];
  long long start = std::holds_alternative<double>(start_value)
                        ? static_cast<long long>(std::get<double>(start_value))
                        : row.integer(0, 0).value_or(0);
  long long hits = row.integer(0, 1).value_or(0);
  if (now_seconds >= start + limit.window_seconds) {
    session.query("UPDATE auth_rate_limits SET window_start = ?, hits = 1 WHERE bucket = ?",
                  {static_cast<double>(now_seconds), bucket});
    return std::nullopt;
  }
  if (hits >= limit.max_hits) return std::max<long long>(1, start + limit.window_seconds - now_seconds);
  session.query("UPDATE auth_rate_limits SET hits = hits + 1 WHERE bucket = ?", {bucket});
  return std::nullopt;
}

std::string wait_message(long long seconds) {
  return "For security purposes, you can only request this after " + std::to_string(seconds) +
         (seconds == 1 ? " second." : " seconds.");
}

}  // namespace brixel::auth
