#include "api/caller.hpp"

#include "api/error.hpp"
#include "api/token_cache.hpp"
#include "auth/jwt.hpp"
#include "brixel/permissions/permissions.hpp"
#include "util/crypto.hpp"

namespace brixel::api {

namespace {

std::string claim_text(const boost::json::object& claims, std::string_view name) {
  auto* value = claims.if_contains(name);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

}  // namespace

Caller authenticate(const http::Request& request, const Keys& keys, long long now_seconds) {
  auto apikey = request.find("apikey");
  if (apikey == request.end() || !crypto::constant_time_equal(apikey->value(), keys.publishable_key))
    fail(401, "401", "Invalid API key", "", "Double check your Supabase `anon` or `service_role` API key.");

  Caller caller;
  auto authorization = request.find(http::beast_http::field::authorization);
  if (authorization == request.end()) return caller;
  std::string_view value = authorization->value();
  if (!value.starts_with("Bearer ") && !value.starts_with("bearer ")) return caller;
  std::string_view token = value.substr(7);
  if (crypto::constant_time_equal(token, keys.publishable_key)) return caller;

  // A token seen before skips the signature check; its expiry still counts.
  static TokenCache verified;
  if (auto known = verified.find(token, keys.jwt_secret, now_seconds)) return std::move(*known);
  auto claims = auth::verify_token(token, keys.jwt_secret, now_seconds);
  if (!claims) fail(401, "PGRST301", "JWT expired or invalid", "", "");
  caller.claims = *claims;
  caller.user_id = claim_text(*claims, "sub");
  if (caller.user_id.empty() || claim_text(*claims, "role") != "authenticated")
    fail(401, "PGRST301", "JWT expired or invalid");
  caller.authenticated = true;
  caller.email = claim_text(*claims, "email");
  caller.session_id = claim_text(*claims, "session_id");
  if (auto aal = claim_text(*claims, "aal"); !aal.empty()) caller.aal = aal;
  verified.remember(token, keys.jwt_secret, claims->at("exp").to_number<double>(), caller);
  return caller;
}

void load_profile(Caller& caller, db::Session& session) {
  if (!caller.authenticated) return;
  db::Value session_id = caller.session_id.empty() ? db::Value{db::Null{}} : db::Value{caller.session_id};
  auto profile = session.query(
      "SELECT p.organization_id, p.role, p.is_superadmin, "
      "CASE WHEN o.mfa_only_operations THEN 1 ELSE 0 END, "
      "CASE WHEN EXISTS (SELECT 1 FROM auth_mfa_factors f WHERE f.user_id = p.id AND f.status = 'verified') "
      "THEN 1 ELSE 0 END, "
      "CASE WHEN o.owner_id = p.id THEN 1 ELSE 0 END, o.polier_permissions, "
      "CASE WHEN EXISTS (SELECT 1 FROM auth_sessions s WHERE s.id = ? AND s.user_id = p.id) THEN 1 ELSE 0 END, "
      "o.member_permissions "
      "FROM profiles p LEFT JOIN organizations o ON o.id = p.organization_id WHERE p.id = ?",
      {session_id, caller.user_id});
  if (profile.empty()) return;
  caller.session_alive = profile.integer(0, 7).value_or(0) != 0;
  bool only_operations = profile.integer(0, 3).value_or(0) != 0;
  bool has_factor = profile.integer(0, 4).value_or(0) != 0;
  caller.needs_second_factor = has_factor && caller.aal != "aal2" && !only_operations;
  // Without the second factor only the own profile stays in reach: every
  // organisation-scoped policy matches nothing.
  if (caller.needs_second_factor) return;

  caller.organization_id = profile.text(0, 0).value_or("");
  caller.role = profile.text(0, 1).value_or("");
  caller.is_superadmin = profile.integer(0, 2).value_or(0) != 0;
  caller.is_owner = profile.integer(0, 5).value_or(0) != 0;
  permissions::Actor actor{caller.role, caller.is_superadmin};
  auto rights = permissions::polierRechte(actor, profile.text(0, 6).value_or(""));
  caller.is_admin = permissions::isAdminLike(actor);
  caller.may_manage_settings = permissions::flag(rights, "manage_settings");
  caller.may_view_wages = permissions::flag(rights, "view_wages");
  caller.may_manage_team = permissions::flag(rights, "manage_team");
  caller.may_use_integration = permissions::flag(rights, permissions::INTEGRATION_PERMISSION);
  caller.member_rights = permissions::memberRechte(actor, profile.text(0, 8).value_or(""));
}

Caller resolve_caller(const http::Request& request, const Keys& keys, db::Database& database,
                      long long now_seconds) {
  Caller caller = authenticate(request, keys, now_seconds);
  if (caller.authenticated) database.read_statements([&](db::Session& session) { load_profile(caller, session); });
  return caller;
}

}  // namespace brixel::api
