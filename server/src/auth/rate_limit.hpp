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

// Guesses at one secret of one account (its password, its mailed code). Counted per account
// and client, so a guesser locks out only its own client; per account across all clients, far
// above what the owner needs, so guessing spread over many clients stays slow; per client.
struct GuessLimits {
  Limit per_account_client;
  Limit per_account;
  Limit per_client;
};

// Limits of the session service and the public procedures.
namespace limits {
inline constexpr GuessLimits password_guesses{
    {"sign_in_address_client", 10, 300}, {"sign_in_address", 100, 900}, {"sign_in_client", 100, 300}};
inline constexpr GuessLimits code_guesses{
    {"code_address_client", 10, 900}, {"code_address", 50, 900}, {"code_client", 60, 900}};
inline constexpr Limit factor_per_user{"factor_user", 15, 300};
inline constexpr Limit factor_per_factor{"factor_factor", 10, 300};
inline constexpr Limit mail_per_address{"mail_address", 1, 60};
inline constexpr Limit mail_per_client{"mail_client", 200, 3600};
// Invite codes tried, by checking or by joining: one budget.
inline constexpr Limit invite_code_per_client{"invite_code_client", 20, 300};
inline constexpr Limit invite_code_per_user{"invite_code_user", 10, 300};
}  // namespace limits

using Hit = std::pair<Limit, std::string>;

// Counts the hits in a write transaction of their own, so an attempt that fails afterwards
// (a wrong password, a wrong code) stays counted. When any limit is used up, nothing is
// counted and the longest wait is returned.
std::optional<long long> count_hits(db::Database& database, std::span<const Hit> hits);

// "after N seconds" wording the JS client's users key on.
std::string wait_message(long long seconds);

}  // namespace brixel::auth
