// Sessions: password, refresh-token and PKCE grants, access tokens, sign-out.
#include <sodium.h>

#include "auth/jwt.hpp"
#include "auth/passwords.hpp"
#include "auth/service_internal.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::auth {

namespace bh = http::beast_http;

namespace {

std::string refresh_hash(const std::string& token) { return crypto::sha256_hex(token); }

bool pkce_matches(const std::string& verifier, const std::string& challenge, const std::string& method) {
  if (method == "plain") return crypto::constant_time_equal(verifier, challenge);
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
  std::string computed = crypto::base64url_encode(
      std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
  return crypto::constant_time_equal(computed, challenge);
}

}  // namespace

std::string AuthService::Impl::create_session(db::Session& session, const std::string& user_id,
                                              const std::string& method) {
  std::string id = crypto::random_uuid();
  boost::json::array amr{boost::json::object{{"method", method}, {"timestamp", now_seconds()}}};
  std::string now = schema::now_timestamp();
  session.query("INSERT INTO auth_sessions (id, user_id, aal, amr, created_at, refreshed_at) VALUES (?, ?, 'aal1', ?, ?, ?)",
                {id, user_id, boost::json::serialize(amr), now, now});
  session.query("UPDATE auth_users SET last_sign_in_at = ? WHERE id = ?", {now, user_id});
  return id;
}

std::string AuthService::Impl::new_refresh_token(db::Session& session, const std::string& session_id) {
  std::string token = crypto::base64url_encode(crypto::random_bytes(32));
  session.query("INSERT INTO auth_refresh_tokens (id, session_id, token_hash, revoked, created_at) VALUES (?, ?, ?, ?, ?)",
                {crypto::random_uuid(), session_id, refresh_hash(token), false, schema::now_timestamp()});
  return token;
}

boost::json::object AuthService::Impl::session_response(db::Session& session, const std::string& session_id,
                                                        const std::string& refresh_token) {
  auto row = session.query("SELECT user_id, aal, amr FROM auth_sessions WHERE id = ?", {session_id});
  if (row.empty()) fail(403, "session_not_found", "Session from session_id claim in JWT does not exist");
  auto user = load_user(session, "id", row.text(0, 0).value_or(""));
  if (!user) fail(404, "user_not_found", "User from sub claim in JWT does not exist");
  boost::system::error_code error;
  auto amr = boost::json::parse(row.text(0, 2).value_or("[]"), error);
  long long now = now_seconds();
  boost::json::object claims{
      {"iss", public_url + "/auth/v1"},
      {"sub", user->id},
      {"aud", "authenticated"},
      {"exp", now + access_token_seconds},
      {"iat", now},
      {"email", user->email},
      {"phone", ""},
      {"app_metadata", boost::json::object{{"provider", "email"}, {"providers", boost::json::array{"email"}}}},
      {"user_metadata", user->meta},
      {"role", "authenticated"},
      {"aal", row.text(0, 1).value_or("aal1")},
      {"amr", error ? boost::json::value(boost::json::array{}) : amr},
      {"session_id", session_id},
      {"is_anonymous", false}};
  return boost::json::object{{"access_token", sign_token(claims, keys.jwt_secret)},
                             {"token_type", "bearer"},
                             {"expires_in", access_token_seconds},
                             {"expires_at", now + access_token_seconds},
                             {"refresh_token", refresh_token},
                             {"user", user_json(session, *user)}};
}

bool recently_authenticated(db::Session& session, const std::string& session_id, long long now) {
  auto row = session.query("SELECT amr FROM auth_sessions WHERE id = ?", {session_id});
  boost::system::error_code error;
  auto amr = boost::json::parse(row.empty() ? "[]" : row.text(0, 0).value_or("[]"), error);
  if (error || !amr.is_array()) return false;
  for (const auto& entry : amr.as_array()) {
    auto* method = entry.is_object() ? entry.as_object().if_contains("method") : nullptr;
    auto* at = entry.is_object() ? entry.as_object().if_contains("timestamp") : nullptr;
    if (!method || !method->is_string() || !at || !at->is_int64()) continue;
    long long window = method->as_string() == "recovery" ? code_seconds : reauthentication_seconds;
    if (now - at->as_int64() < window) return true;
  }
  return false;
}

Authed AuthService::Impl::authenticate(const Req& req) {
  auto header = req.in.message.find(bh::field::authorization);
  std::string_view value = header == req.in.message.end() ? std::string_view() : std::string_view(header->value());
  if (!value.starts_with("Bearer ") && !value.starts_with("bearer "))
    fail(401, "no_authorization", "This endpoint requires a valid Bearer token");
  auto claims = verify_token(value.substr(7), keys.jwt_secret, now_seconds());
  auto text = [&](const char* name) {
    auto* v = claims ? claims->if_contains(name) : nullptr;
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
  };
  if (!claims || text("role") != "authenticated" || text("sub").empty())
    fail(403, "bad_jwt", "invalid JWT: unable to parse or verify signature");
  Authed who{text("sub"), text("session_id"), text("aal")};
  bool alive = false;
  database.read([&](db::Session& session) {
    alive = !session.query("SELECT 1 FROM auth_sessions WHERE id = ? AND user_id = ?", {who.session_id, who.user_id})
                 .empty();
  });
  if (!alive) fail(403, "session_not_found", "Session from session_id claim in JWT does not exist");
  return who;
}

boost::json::value AuthService::Impl::token(Req& req) {
  auto grant = req.query.find("grant_type");
  std::string grant_type = grant == req.query.end() ? std::string() : grant->second;
  boost::json::object response;

  if (grant_type == "password") {
    std::string email = normalized_email(req.body);
    std::string password = text_field(req.body, "password");
    limit_guesses(req, email, limits::password_guesses);
    std::optional<UserRow> user;
    database.read([&](db::Session& session) { user = load_user(session, "email", email); });
    if (!user) {
      verify_dummy_password(password);
      fail(400, "invalid_credentials", "Invalid login credentials");
    }
    if (password.empty() || !verify_password(password, user->encrypted_password))
      fail(400, "invalid_credentials", "Invalid login credentials");
    if (!user->email_confirmed_at) fail(400, "email_not_confirmed", "Email not confirmed");
    database.write([&](db::Session& session) {
      std::string session_id = create_session(session, user->id, "password");
      record_password_strength(session, user->id, password);
      response = session_response(session, session_id, new_refresh_token(session, session_id));
    });
    if (auto weak = weak_password_report(password)) response["weak_password"] = *weak;
    return response;
  }

  if (grant_type == "refresh_token") {
    std::string token = text_field(req.body, "refresh_token");
    if (token.empty()) fail(400, "validation_failed", "refresh_token required");
    std::optional<AuthError> refused;
    // The successor is derived from the token, so a retry can be answered with the same
    // one although only hashes are stored.
    std::string successor = crypto::base64url_encode(crypto::hmac_sha256(keys.jwt_secret, "refresh\n" + token));
    database.write([&](db::Session& session) {
      auto row = session.query("SELECT id, session_id FROM auth_refresh_tokens WHERE token_hash = ?",
                               {refresh_hash(token)});
      if (row.empty()) {
        refused = AuthError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        return;
      }
      std::string session_id = row.text(0, 1).value_or("");
      // Only one of two racing requests rotates; the other counts as a retry.
      auto rotated = session.query("UPDATE auth_refresh_tokens SET revoked = ? WHERE id = ? AND revoked = ?",
                                   {true, row.text(0, 0).value_or(""), false});
      if (rotated.changes == 1) {
        std::string now = schema::now_timestamp();
        session.query("INSERT INTO auth_refresh_tokens (id, session_id, token_hash, revoked, created_at) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {crypto::random_uuid(), session_id, refresh_hash(successor), false, now});
        session.query("UPDATE auth_sessions SET refreshed_at = ? WHERE id = ?", {now, session_id});
        response = session_response(session, session_id, successor);
        return;
      }
      // A used token within seconds of its rotation, whose successor is still unused: the
      // answer was lost on the way. Otherwise someone holds a copy: end the whole session.
      bool retry = !session
                        .query("SELECT 1 FROM auth_refresh_tokens WHERE token_hash = ? AND session_id = ? AND "
                               "revoked = ? AND created_at > ?",
                               {refresh_hash(successor), session_id, false,
                                timestamp_at(now_seconds() - refresh_retry_seconds)})
                        .empty();
      if (retry) {
        response = session_response(session, session_id, successor);
        return;
      }
      session.query("DELETE FROM auth_sessions WHERE id = ?", {session_id});
      refused = AuthError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
    });
    if (refused) throw *refused;
    return response;
  }

  if (grant_type == "pkce") {
    std::string auth_code = text_field(req.body, "auth_code");
    std::string verifier = text_field(req.body, "code_verifier");
    if (auth_code.empty() || verifier.empty())
      fail(400, "validation_failed", "invalid request: both auth code and code verifier should be non-empty");
    std::optional<AuthError> refused;
    database.write([&](db::Session& session) {
      auto row = session.query(
          "SELECT id, user_id, purpose, code_challenge, code_challenge_method, expires_at FROM auth_flow_states "
          "WHERE auth_code_hash = ?",
          {crypto::sha256_hex(auth_code)});
      if (row.empty()) {
        refused = AuthError(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
        return;
      }
      // One attempt per code, whatever its outcome.
      session.query("DELETE FROM auth_flow_states WHERE id = ?", {row.text(0, 0).value_or("")});
      if (row.text(0, 5).value_or("") <= schema::now_timestamp()) {
        refused = AuthError(400, "flow_state_expired", "invalid flow state, flow state has expired");
        return;
      }
      if (!pkce_matches(verifier, row.text(0, 3).value_or(""), row.text(0, 4).value_or(""))) {
        refused = AuthError(403, "bad_code_verifier", "code challenge does not match previously saved code verifier");
        return;
      }
      std::string purpose = row.text(0, 2).value_or("");
      std::string session_id = create_session(session, row.text(0, 1).value_or(""), purpose == "recovery" ? "recovery" : "otp");
      response = session_response(session, session_id, new_refresh_token(session, session_id));
    });
    if (refused) throw *refused;
    return response;
  }

  fail(400, "unsupported_grant_type", "unsupported_grant_type");
}

void AuthService::Impl::logout(Req& req) {
  Authed who = authenticate(req);
  auto found = req.query.find("scope");
  std::string scope = found == req.query.end() ? std::string("global") : found->second;
  if (scope != "global" && scope != "local" && scope != "others")
    fail(400, "validation_failed", "Unsupported logout scope");
  database.write([&](db::Session& session) {
    if (scope == "local") session.query("DELETE FROM auth_sessions WHERE id = ?", {who.session_id});
    else if (scope == "others")
      session.query("DELETE FROM auth_sessions WHERE user_id = ? AND id <> ?", {who.user_id, who.session_id});
    else session.query("DELETE FROM auth_sessions WHERE user_id = ?", {who.user_id});
  });
}

}  // namespace brixel::auth
