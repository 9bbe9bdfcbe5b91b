#pragma once
// Shared pieces of the session service's endpoints.
#include <boost/json.hpp>
#include <map>
#include <optional>
#include <string>

#include "auth/auth_service.hpp"
#include "auth/rate_limit.hpp"

namespace brixel::auth {

inline constexpr long long access_token_seconds = 3600;
inline constexpr long long code_seconds = 3600;
inline constexpr long long flow_state_seconds = 600;
inline constexpr long long challenge_seconds = 300;
inline constexpr int max_factors = 10;
// A refresh token used again this soon after its rotation gets the same successor.
inline constexpr long long refresh_retry_seconds = 10;
// A password change needs proof of identity this long after the session last gave it.
inline constexpr long long reauthentication_seconds = 600;

// An error as the JS client reads it: status, error code and message.
struct AuthError : std::exception {
  AuthError(unsigned status, std::string code, std::string message)
      : status(status), code(std::move(code)), message(std::move(message)) {}
  const char* what() const noexcept override { return message.c_str(); }
  unsigned status;
  std::string code;
  std::string message;
  boost::json::object extra;  // further members of the body, e.g. weak_password
};

[[noreturn]] void fail(unsigned status, std::string code, std::string message);

long long now_seconds();
std::string timestamp_at(long long unix_seconds);

struct Req {
  const http::Incoming& in;
  std::string path;  // below /auth/v1, e.g. "/token"
  std::map<std::string, std::string> query;
  boost::json::object body;
};

// Who a bearer token names, with its session still alive.
struct Authed {
  std::string user_id;
  std::string session_id;
  std::string aal;
};

struct UserRow {
  std::string id;
  std::string email;
  std::string encrypted_password;
  std::optional<std::string> email_confirmed_at;
  boost::json::object meta;
  std::optional<std::string> last_sign_in_at, created_at, updated_at, confirmation_sent_at, recovery_sent_at;
};

std::optional<UserRow> load_user(db::Session& session, std::string_view column, const std::string& value);
boost::json::object user_json(db::Session& session, const UserRow& user);
bool has_verified_factor(db::Session& session, const std::string& user_id);
// The session proved its owner lately: a sign-in, a mailed code or a second factor within
// `reauthentication_seconds` (refreshes do not count); a recovery session as long as its
// code would have been valid, since it exists to set a new password.
bool recently_authenticated(db::Session& session, const std::string& session_id, long long now);

// Trimmed, lower case; throws validation_failed when it is not an address.
std::string normalized_email(const boost::json::object& body);
std::string text_field(const boost::json::object& body, std::string_view name);
// Throws weak_password unless the password passes the policy.
void require_strong_password(const std::string& password);
std::optional<boost::json::object> weak_password_report(const std::string& password);
// `password_weak_since` follows the password the server has just seen: set once while it
// breaks the policy, cleared when it passes. Nobody else writes it.
void record_password_strength(db::Session& session, const std::string& user_id, const std::string& password);

struct AuthService::Impl {
  db::Database& database;
  const api::Keys& keys;
  mail::Mailer& mailer;
  std::string public_url;  // links and redirects are built on it, never on the request

  http::Response dispatch(Req& req);

  // accounts.cpp
  boost::json::value signup(Req& req);
  boost::json::value verify(Req& req);
  http::Response verify_link(Req& req);
  boost::json::value resend(Req& req);
  boost::json::value recover(Req& req);
  boost::json::value get_user(Req& req);
  boost::json::value update_user(Req& req);

  // sessions.cpp
  boost::json::value token(Req& req);
  void logout(Req& req);
  Authed authenticate(const Req& req);
  std::string create_session(db::Session& session, const std::string& user_id, const std::string& method);
  std::string new_refresh_token(db::Session& session, const std::string& session_id);
  boost::json::object session_response(db::Session& session, const std::string& session_id,
                                       const std::string& refresh_token);

  // second_factor.cpp
  boost::json::value enroll(Req& req);
  boost::json::value challenge(Req& req, const std::string& factor_id);
  boost::json::value verify_factor(Req& req, const std::string& factor_id);
  boost::json::value unenroll(Req& req, const std::string& factor_id);

  // Counts hits in their own transaction, so refused attempts stay counted.
  void limit(std::initializer_list<Hit> hits, const char* code);
  // One guess at a secret of `account` (an address) from the request's client.
  void limit_guesses(const Req& req, const std::string& account, const GuessLimits& kind);
  std::string safe_redirect(const std::string& wanted) const;
  std::string code_hash(const std::string& purpose, const std::string& user_id, const std::string& code) const;
};

}  // namespace brixel::auth
