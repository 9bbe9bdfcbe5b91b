#include "api/caller.hpp"

#include "api/error.hpp"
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
  return caller;
}

void load_profile(Caller& caller, db::Session& session) {
  if (!caller.authenticated) return;
  auto profile = session.query(
      "SELECT p.organization_id, p.role, p.is_superadmin, "
      "CASE WHEN o.mfa_only_operations THEN 1 ELSE 0 END, "
      "CASE WHEN EXISTS (SELECT 1 FROM auth_mfa_factors f WHERE f.user_id = p.id AND f.status = 'verified') "
      "THEN 1 ELSE 0 END, "
      "CASE WHEN o.owner_id = p.id THEN 1 ELSE 0 END, o.polier_permissions "
      "FROM profiles p LEFT JOIN organizations o ON o.id = p.organization_id WHERE p.id = ?",
      {caller.user_id});
  if (!profile.empty()) {
    caller.organization_id = profile.text(0, 0).value_or("");
    caller.role = profile.text(0, 1).value_or("");
    caller.is_superadmin = profile.integer(0, 2).value_or(0) != 0;
    bool only_operations = profile.integer(0, 3).value_or(0) != 0;
    bool has_factor = profile.integer(0, 4).value_or(0) != 0;
    caller.needs_second_factor = has_factor && caller.aal != "aal2" && !only_operations;
    caller.is_owner = profile.integer(0, 5).value_or(0) != 0;
    caller.may_manage_settings = permissions::darfEinstellungen(
        {caller.role, caller.is_superadmin}, profile.text(0, 6).value_or(""));
  }
  // Without the second factor only the own profile stays in reach: every
  // organisation-scoped policy matches nothing.
  if (caller.needs_second_factor) {
    caller.organization_id.clear();
    caller.role.clear();
    caller.is_superadmin = false;
    caller.is_owner = false;
    caller.may_manage_settings = false;
  }
}

Caller resolve_caller(const http::Request& request, const Keys& keys, db::Database& database,
                      long long now_seconds) {
  Caller caller = authenticate(request, keys, now_seconds);
  if (caller.authenticated) database.read_statements([&](db::Session& session) { load_profile(caller, session); });
  return caller;
}

}  // namespace brixel::api
