#include "auth/rate_limit.hpp"

#include <chrono>

#include "util/crypto.hpp"

namespace brixel::auth {

namespace {

// Counts one hit against `limit` for `subject`. Returns the seconds to wait when the
// limit is already used up (the hit is then not counted).
std::optional<long long> hit(db::Session& session, const Limit& limit, std::string_view subject,
                             long long now_seconds) {
  std::string bucket = crypto::sha256_hex(std::string(limit.scope) + "\n" + std::string(subject));
  double now = static_cast<double>(now_seconds);
  // Each step decides in one statement, so hits arriving together cannot pass on a stale count.
  if (session.query("INSERT INTO auth_rate_limits (bucket, window_start, hits) VALUES (?, ?, 1) "
                    "ON CONFLICT (bucket) DO NOTHING",
                    {bucket, now})
          .changes == 1)
    return std::nullopt;
  if (session.query("UPDATE auth_rate_limits SET window_start = ?, hits = 1 WHERE bucket = ? AND window_start <= ?",
                    {now, bucket, now - limit.window_seconds})
          .changes == 1)
    return std::nullopt;
  if (session.query("UPDATE auth_rate_limits SET hits = hits + 1 WHERE bucket = ? AND hits < ?",
                    {bucket, static_cast<std::int64_t>(limit.max_hits)})
          .changes == 1)
    return std::nullopt;
  auto row = session.query("SELECT window_start FROM auth_rate_limits WHERE bucket = ?", {bucket});
  const auto& start_value = row.rows[0][0];
  long long start = std::holds_alternative<double>(start_value)
                        ? static_cast<long long>(std::get<double>(start_value))
                        : row.integer(0, 0).value_or(now_seconds);
  return std::max<long long>(1, start + limit.window_seconds - now_seconds);
}

}  // namespace

std::optional<long long> count_hits(db::Database& database, std::span<const Hit> hits) {
  struct Refused {
    long long wait;
  };
  long long now = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  try {
    database.write([&](db::Session& session) {
      std::optional<long long> wait;
      for (const auto& [limit, subject] : hits)
        if (auto seconds = hit(session, limit, subject, now)) wait = std::max(wait.value_or(0), *seconds);
      // A refused attempt counts nowhere: a locked-out guesser does not use up the wider limits.
      if (wait) throw Refused{*wait};
    });
  } catch (const Refused& refused) {
    return refused.wait;
  }
  return std::nullopt;
}

std::string wait_message(long long seconds) {
  return "For security purposes, you can only request this after " + std::to_string(seconds) +
         (seconds == 1 ? " second." : " seconds.");
}

}  // namespace brixel::auth
