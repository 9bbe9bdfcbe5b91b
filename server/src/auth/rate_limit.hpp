#pragma once
#include <optional>
#include <string_view>

#include "db/database.hpp"

namespace brixel::auth {

struct Limit {
  std::string_view scope;  // e.g. "sign_in_address"
  int max_hits;
  int window_seconds;
};

// Limits of the session service and the public procedures.
namespace limits {
inline constexpr Limit sign_in_per_address{"sign_in_address", 10, 300};
inline constexpr Limit sign_in_per_client{"sign_in_client", 100, 300};
inline constexpr Limit code_per_address{"code_address", 10, 900};
inline constexpr Limit code_per_client{"code_client", 60, 900};
inline constexpr Limit factor_per_user{"factor_user", 15, 300};
inline constexpr Limit factor_per_factor{"factor_factor", 10, 300};
inline constexpr Limit mail_per_address{"mail_address", 1, 60};
inline constexpr Limit mail_per_client{"mail_client", 200, 3600};
inline constexpr Limit invite_check_per_client{"invite_check_client", 20, 300};
}  // namespace limits

// Counts one hit against `limit` for `subject`. Returns the seconds to wait when the
// limit is already used up (the hit is then not counted).
std::optional<long long> hit(db::Session& session, const Limit& limit, std::string_view subject,
                             long long now_seconds);

// "after N seconds" wording the JS client's users key on.
std::string wait_message(long long seconds);

}  // namespace brixel::auth
