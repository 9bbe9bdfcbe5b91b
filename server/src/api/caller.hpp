#pragma once
#include <boost/json.hpp>
#include <string>

#include "brixel/permissions/permissions.hpp"
#include "db/database.hpp"
#include "http/types.hpp"

namespace brixel::api {

// Who is asking, as the token and the caller's profile say.
struct Caller {
  bool authenticated = false;  // false: publishable key only
  std::string user_id;
  std::string email;
  std::string session_id;
  std::string aal = "aal1";
  std::string organization_id;  // empty when the profile has none
  std::string role;             // profile role: admin, polier, member
  bool is_superadmin = false;
  bool is_owner = false;  // owner of the caller's organisation
  // Rights from core's permission sets; admins and platform operators hold them all.
  bool is_admin = false;  // role admin or platform operator
  bool may_manage_settings = false;
  bool may_view_wages = false;       // colleagues' pay data
  bool may_manage_team = false;      // roles member/polier, removals, invite code
  bool may_use_integration = false;  // accounting integration and its key
  // Core's member permission set as it applies to the caller (all of it for admins, poliers
  // and operators, except the narrowing ones); policies name each right by its key.
  permissions::Flags member_rights;
  bool session_alive = false;        // the token's session has not been ended
  // A user with a verified second factor holding an aal1 token reaches only
  // what the sign-in flow needs.
  bool needs_second_factor = false;
  // Organisation, role and rights are not loaded: the statement reads them itself from the
  // profile (policy parameters then refer to `caller_cte`), which saves a round trip.
  bool profile_in_statement = false;
  boost::json::object claims;
};

struct Keys {
  std::string jwt_secret;
  std::string publishable_key;
};

// Checks the apikey and bearer token. Throws ApiException (401) for a missing key or a bad token.
Caller authenticate(const http::Request& request, const Keys& keys, long long now_seconds);
// Reads organisation, role, rights, second-factor state and whether the session is alive,
// in one lookup.
void load_profile(Caller& caller, db::Session& session);
// Both, the profile read in its own read transaction.
Caller resolve_caller(const http::Request& request, const Keys& keys, db::Database& database,
                      long long now_seconds);

}  // namespace brixel::api
