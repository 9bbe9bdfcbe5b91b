// TOTP second factor: enrol, challenge, verify, unenrol.
#include "auth/service_internal.hpp"
#include "auth/totp.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::auth {

namespace {

struct Factor {
  std::string id;
  std::string status;
  std::string secret;
  std::optional<std::int64_t> last_used_step;
};

Factor own_factor(db::Session& session, const std::string& factor_id, const std::string& user_id) {
  auto row = session.query(
      "SELECT id, status, secret, last_used_step FROM auth_mfa_factors WHERE id = ? AND user_id = ?",
      {factor_id, user_id});
  if (row.empty()) fail(404, "mfa_factor_not_found", "Factor not found");
  return {row.text(0, 0).value_or(""), row.text(0, 1).value_or(""), row.text(0, 2).value_or(""), row.integer(0, 3)};
}

}  // namespace

boost::json::value AuthService::Impl::enroll(Req& req) {
  Authed who = authenticate(req);
  std::string type = text_field(req.body, "factor_type");
  if (type != "totp") fail(422, "mfa_factor_type_not_supported", "Only TOTP factors are supported");
  std::string name = text_field(req.body, "friendly_name");
  std::string issuer = text_field(req.body, "issuer");
  if (issuer.empty()) issuer = "Brixel";
  if (name.size() > 200 || issuer.size() > 200) fail(422, "validation_failed", "Friendly name or issuer too long");
  std::string secret = totp::new_secret();
  std::string id = crypto::random_uuid();
  std::string email;
  database.write([&](db::Session& session) {
    if (has_verified_factor(session, who.user_id) && who.aal != "aal2")
      fail(403, "insufficient_aal", "AAL2 required to enroll a new factor");
    auto count = session.query("SELECT COUNT(*) FROM auth_mfa_factors WHERE user_id = ?", {who.user_id});
    if (count.integer(0, 0).value_or(0) >= max_factors)
      fail(422, "too_many_enrolled_mfa_factors", "Too many MFA factors enrolled, unenroll one first");
    if (!name.empty() &&
        !session.query("SELECT 1 FROM auth_mfa_factors WHERE user_id = ? AND friendly_name = ?", {who.user_id, name})
             .empty())
      fail(422, "mfa_factor_name_conflict",
           "A factor with the friendly name \"" + name + "\" for this user already exists");
    std::string now = schema::now_timestamp();
    session.query(
        "INSERT INTO auth_mfa_factors (id, user_id, friendly_name, factor_type, status, secret, created_at, updated_at) "
        "VALUES (?, ?, ?, 'totp', 'unverified', ?, ?, ?)",
        {id, who.user_id, name, secret, now, now});
    email = load_user(session, "id", who.user_id)->email;
  });
  std::string uri = totp::otpauth_uri(issuer, email, secret);
  // The client turns the SVG into an image address itself.
  return boost::json::object{{"id", id},
                             {"type", "totp"},
                             {"friendly_name", name},
                             {"totp", boost::json::object{{"qr_code", totp::qr_svg(uri)}, {"secret", secret}, {"uri", uri}}}};
}

boost::json::value AuthService::Impl::challenge(Req& req, const std::string& factor_id) {
  Authed who = authenticate(req);
  std::string id = crypto::random_uuid();
  long long expires = now_seconds() + challenge_seconds;
  database.write([&](db::Session& session) {
    own_factor(session, factor_id, who.user_id);
    session.query("DELETE FROM auth_mfa_challenges WHERE factor_id = ? AND expires_at <= ?",
                  {factor_id, schema::now_timestamp()});
    session.query("INSERT INTO auth_mfa_challenges (id, factor_id, expires_at, created_at) VALUES (?, ?, ?, ?)",
                  {id, factor_id, timestamp_at(expires), schema::now_timestamp()});
  });
  return boost::json::object{{"id", id}, {"type", "totp"}, {"expires_at", expires}};
}

boost::json::value AuthService::Impl::verify_factor(Req& req, const std::string& factor_id) {
  Authed who = authenticate(req);
  std::string challenge_id = text_field(req.body, "challenge_id");
  std::string code = text_field(req.body, "code");
  if (challenge_id.empty() || code.empty()) fail(400, "validation_failed", "challenge_id and code are required");
  limit({{limits::factor_per_user, who.user_id}, {limits::factor_per_factor, factor_id}}, "over_request_rate_limit");

  std::optional<AuthError> refused;
  boost::json::object response;
  database.write([&](db::Session& session) {
    Factor factor = own_factor(session, factor_id, who.user_id);
    auto found = session.query("SELECT expires_at FROM auth_mfa_challenges WHERE id = ? AND factor_id = ?",
                               {challenge_id, factor_id});
    if (found.empty()) {
      refused = AuthError(404, "mfa_factor_not_found", "MFA challenge not found for this factor");
      return;
    }
    if (found.text(0, 0).value_or("") <= schema::now_timestamp()) {
      session.query("DELETE FROM auth_mfa_challenges WHERE id = ?", {challenge_id});
      refused = AuthError(422, "mfa_challenge_expired", "MFA challenge has expired, verify against another challenge");
      return;
    }
    auto step = totp::matching_step(factor.secret, code, totp::step_of(now_seconds()), factor.last_used_step);
    if (!step) {
      refused = AuthError(422, "mfa_verification_failed", "Invalid TOTP code entered");
      return;
    }
    std::string now = schema::now_timestamp();
    session.query("DELETE FROM auth_mfa_challenges WHERE id = ?", {challenge_id});
    session.query("UPDATE auth_mfa_factors SET status = 'verified', last_used_step = ?, updated_at = ? WHERE id = ?",
                  {static_cast<std::int64_t>(*step), now, factor_id});
    // The session rises to aal2; its old refresh tokens give way to a new one.
    auto row = session.query("SELECT amr FROM auth_sessions WHERE id = ?", {who.session_id});
    boost::system::error_code error;
    auto amr = boost::json::parse(row.text(0, 0).value_or("[]"), error);
    boost::json::array methods = !error && amr.is_array() ? amr.as_array() : boost::json::array{};
    methods.insert(methods.begin(), boost::json::object{{"method", "totp"}, {"timestamp", now_seconds()}});
    session.query("UPDATE auth_sessions SET aal = 'aal2', amr = ?, refreshed_at = ? WHERE id = ?",
                  {boost::json::serialize(methods), now, who.session_id});
    session.query("UPDATE auth_refresh_tokens SET revoked = ? WHERE session_id = ?", {true, who.session_id});
    response = session_response(session, who.session_id, new_refresh_token(session, who.session_id));
  });
  if (refused) throw *refused;
  return response;
}

boost::json::value AuthService::Impl::unenroll(Req& req, const std::string& factor_id) {
  Authed who = authenticate(req);
  database.write([&](db::Session& session) {
    Factor factor = own_factor(session, factor_id, who.user_id);
    if (factor.status == "verified" && who.aal != "aal2")
      fail(403, "insufficient_aal", "AAL2 required to unenroll verified factor");
    session.query("DELETE FROM auth_mfa_factors WHERE id = ?", {factor_id});
  });
  return boost::json::object{{"id", factor_id}};
}

}  // namespace brixel::auth
