// Member management: role change, removal, sign-out everywhere, ownership, invite code.
// Admins do all of it; poliers with manage_team change roles between member and polier
// and remove them. Each runs in one write transaction; the organisation row is locked
// first, so two admins acting at once see each other's result (never zero admins, never
// two owners).
#include "product/accounts/member_procedures.hpp"

#include "api/error.hpp"
#include "brixel/permissions/permissions.hpp"
#include "product/accounts/account_procedures.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"

namespace brixel::product::accounts {

using rpc::Call;
using rpc::Registry;
using rpc::text_param;
using rpc::uuid_param;

namespace {

namespace texte = permissions::texte;

[[noreturn]] void refuse(std::string_view message) { api::fail(403, "42501", std::string(message)); }
[[noreturn]] void reject(std::string_view message) { api::fail(400, "P0001", std::string(message)); }

struct Organisation {
  std::string id;
  std::string owner_id;
};

struct Target {
  std::string id;
  std::string organization_id;
  std::string role;
  bool superadmin = false;
  bool found = false;
};

// Locks the caller's organisation row for the rest of the transaction.
Organisation lock_organisation(const Call& call) {
  std::string sql = "SELECT id, owner_id FROM organizations WHERE id = ?";
  if (call.session.dialect() == db::Dialect::postgres) sql += " FOR UPDATE";
  auto row = call.session.query(sql, {call.caller.organization_id});
  if (row.empty()) refuse(texte::KEIN_BETRIEB_MITGLIED);
  return {row.text(0, 0).value_or(""), row.text(0, 1).value_or("")};
}

Target load_target(const Call& call, const std::string& user_id) {
  Target t;
  t.id = user_id;
  auto row = call.session.query("SELECT organization_id, role, is_superadmin FROM profiles WHERE id = ?", {user_id});
  if (row.empty()) return t;
  t.found = true;
  t.organization_id = row.text(0, 0).value_or("");
  t.role = row.text(0, 1).value_or("");
  t.superadmin = row.integer(0, 2).value_or(0) != 0;
  return t;
}

// The target belongs to no organisation and was last removed from this one.
bool removed_from(const Call& call, const Target& target, const std::string& organization_id) {
  return target.organization_id.empty() &&
         !call.session
              .query("SELECT 1 FROM member_removals WHERE user_id = ? AND organization_id = ?",
                     {target.id, organization_id})
              .empty();
}

long long admin_count(const Call& call, const std::string& organization_id) {
  auto row = call.session.query("SELECT COUNT(*) FROM profiles WHERE organization_id = ? AND role = 'admin'",
                                {organization_id});
  return row.integer(0, 0).value_or(0);
}

// Caller is an admin, or a polier with manage_team, of an organisation and the target a
// colleague in it. `new_role` is empty for a removal.
std::pair<Organisation, Target> manager_and_colleague(const Call& call, const std::string& user_id,
                                                      std::string_view new_role) {
  if (call.caller.organization_id.empty()) refuse(texte::KEIN_BETRIEB_MITGLIED);
  if (!call.caller.is_admin && !call.caller.may_manage_team) refuse(texte::NUR_ADMINS_TEAM);
  Organisation org = lock_organisation(call);
  Target target = load_target(call, user_id);
  if (!target.found || target.organization_id != org.id) reject(texte::FREMDER_MITARBEITER);
  if (target.superadmin && target.id != call.caller.user_id) refuse(texte::PLATTFORM_KONTO_AENDERN);
  if (!call.caller.is_admin)
    if (auto refusal = permissions::teamleiterFehler(target.id == call.caller.user_id, target.role, new_role))
      refuse(*refusal);
  return {org, target};
}

boost::json::value set_member_role(Call& call) {
  std::string user_id = uuid_param(call, "p_user_id");
  std::string role = text_param(call, "p_role");
  bool known = false;
  for (auto r : permissions::ROLES) known = known || r == role;
  if (!known) reject(texte::UNGUELTIGE_ROLLE);
  auto [org, target] = manager_and_colleague(call, user_id, role);
  if (auto refusal = permissions::rollenwechselFehler(target.id == org.owner_id, role, target.role,
                                                      admin_count(call, org.id)))
    reject(*refusal);
  call.session.query("UPDATE profiles SET role = ? WHERE id = ? AND organization_id = ?", {role, target.id, org.id});
  return nullptr;
}

boost::json::value remove_member_from_org(Call& call) {
  std::string user_id = uuid_param(call, "p_user_id");
  auto [org, target] = manager_and_colleague(call, user_id, "");
  if (auto refusal = permissions::entfernenFehler(target.id == org.owner_id, target.role, admin_count(call, org.id)))
    reject(*refusal);
  // Time entries stay; the next request of the removed person finds no organisation.
  call.session.query("UPDATE profiles SET organization_id = NULL, role = 'member' WHERE id = ? AND organization_id = ?",
                     {target.id, org.id});
  // The latest removal, so the admins can still end the person's sessions.
  call.session.query("DELETE FROM member_removals WHERE user_id = ?", {target.id});
  call.session.query(
      "INSERT INTO member_removals (user_id, organization_id, removed_at) VALUES (?, ?, ?)",
      {target.id, org.id, schema::now_timestamp()});
  return nullptr;
}

// Answers with the bare error codes the app maps to its texts.
boost::json::value sitzungen_beenden(Call& call) {
  if (!call.caller.authenticated) api::fail(401, "42501", "not_authenticated");
  std::string user_id = uuid_param(call, "p_user_id");
  if (call.caller.organization_id.empty()) api::fail(403, "42501", "not_in_org");
  bool self = user_id == call.caller.user_id;
  if (!self && !call.caller.is_admin) api::fail(403, "42501", "not_admin");
  Organisation org = lock_organisation(call);
  Target target = load_target(call, user_id);
  if (!target.found || (target.organization_id != org.id && !removed_from(call, target, org.id)))
    api::fail(400, "P0001", "user_not_in_org");
  if (!self && target.superadmin) api::fail(403, "42501", "cannot_target_superadmin");
  if (!self && target.id == org.owner_id) api::fail(403, "42501", "cannot_target_owner");
  auto count = call.session.query("SELECT COUNT(*) FROM auth_sessions WHERE user_id = ?", {user_id});
  call.session.query(
      "DELETE FROM auth_refresh_tokens WHERE session_id IN (SELECT id FROM auth_sessions WHERE user_id = ?)", {user_id});
  call.session.query("DELETE FROM auth_sessions WHERE user_id = ?", {user_id});
  return count.integer(0, 0).value_or(0);
}

boost::json::value transfer_ownership(Call& call) {
  std::string user_id = uuid_param(call, "p_user_id");
  if (call.caller.organization_id.empty()) refuse(texte::NICHT_EINGELOGGT);
  Organisation org = lock_organisation(call);
  Target target = load_target(call, user_id);
  bool caller_owns = org.owner_id == call.caller.user_id && call.caller.role == "admin";
  if (caller_owns && (!target.found || target.organization_id != org.id)) reject(texte::FREMDER_MITARBEITER);
  if (auto refusal = permissions::inhaberwechselFehler(caller_owns, target.role))
    caller_owns ? reject(*refusal) : refuse(*refusal);
  call.session.query("UPDATE organizations SET owner_id = ? WHERE id = ?", {target.id, org.id});
  return nullptr;
}

boost::json::value rotate_invite_code(Call& call) {
  if (call.caller.organization_id.empty()) refuse(texte::KEIN_BETRIEB);
  if (!call.caller.is_admin) refuse(texte::NUR_CHEF_CODE);
  Organisation org = lock_organisation(call);
  std::string code = free_invite_code(call.session);
  call.session.query("UPDATE organizations SET invite_code = ? WHERE id = ?", {code, org.id});
  return boost::json::string(code);
}

}  // namespace

void register_member_procedures(Registry& registry) {
  registry.add("set_member_role", {false, set_member_role});
  registry.add("remove_member_from_org", {false, remove_member_from_org});
  // Reachable without a session so it can answer "not_authenticated" itself.
  registry.add("sitzungen_beenden", {true, sitzungen_beenden});
  registry.add("transfer_ownership", {false, transfer_ownership});
  registry.add("rotate_invite_code", {false, rotate_invite_code});
}

}  // namespace brixel::product::accounts
