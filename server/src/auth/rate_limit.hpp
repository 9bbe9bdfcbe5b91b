#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "db/database.hpp"

namespace brixel::auth {

struct Limit {
  std::string_view scope;  // e.g. "sign_in_address"
  int max_hits;
  int window_seconds;
};

// Limits of the session service and the public procedures.
namespace limits {
// Password attempts for one address from one client: a guesser locks out only itself.
inline constexpr Limit sign_in_per_address_client{"sign_in_address_client", 10, 300};
// All clients together, far above what the owner needs, so guessing from many clients stays slow.
inline constexpr Limit sign_in_per_address{"sign_in_address", 100, 900};
inline constexpr Limit sign_in_per_client{"sign_in_client", 100, 300};
inline constexpr Limit code_per_address{"code_address", 10, 900};
inline constexpr Limit code_per_client{"code_client", 60, 900};
inline constexpr Limit factor_per_user{"factor_user", 15, 300};
inline constexpr Limit factor_per_factor{"factor_factor", 10, 300};
inline constexpr Limit mail_per_address{"mail_address", 1, 60};
inline constexpr Limit mail_per_client{"mail_client", 200, 3600};
// Invite codes tried, by checking or by joining: one budget.
inline constexpr Limit invite_code_per_client{"invite_code_client", 20, 300};
inline constexpr Limit invite_code_per_user{"invite_code_user", 10, 300};
}  // namespace limits

// Counts one hit against `limit` for `subject`. Returns the seconds to wait when the
// limit is already used up (the hit is then not counted).
std::optional<long long> hit(db::Session& session, const Limit& limit, std::string_view subject,
                             long long now_seconds);

using Hit = std::pair<Limit, std::string>;

// Counts the hits in a write transaction of their own, so an attempt that fails afterwards
// (a wrong password, a wrong code) stays counted. When any limit is used up, nothing is
// counted and the longest wait is returned.
std::optional<long long> count_hits(db::Database& database, std::span<const Hit> hits);

// "after N seconds" wording the JS client's users key on.
std::string wait_message(long long seconds);

}  // namespace brixel::auth
