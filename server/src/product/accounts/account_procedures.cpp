/*
 * Puts a signed-in person into an organisation, either by founding one as its admin or by joining
 * one with an invite code. It also offers an invite-code check and a read of the recorded
 * password-strength mark. Each handler reads its parameters from the Call, queries through
 * call.session, and stops with api::fail, giving an HTTP status, an error code and a message.
 * Founding and joining both pass require_without_organization first and then write the profile
 * through join, whose conditional update is the final guard against one person joining two
 * businesses.
 */
#include "product/accounts/account_procedures.hpp"

#include "api/error.hpp"
#include "auth/rate_limit.hpp"
#include "product/projects/pseudo_project.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::accounts {

using rpc::Call;
using rpc::AttemptLimit;
using rpc::Registry;
using rpc::bool_param;
using rpc::text_param;

namespace {

constexpr std::string_view invite_alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// Strips spaces, tabs, CR and LF from both ends; empty or all-whitespace input gives an empty
// string, which callers treat as a missing value.
std::string trimmed(std::string text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // The length is last minus first plus one: for "  ab " first is 2 and last is 3, so substr(2, 2)
  // gives "ab".
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Only ASCII a to z change; bytes of any other character, such as UTF-8 umlauts, pass through
// unchanged.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// An optional field left blank, or only spaces once trimmed, is stored as SQL NULL rather than as
// an empty string.
db::Value text_or_null(const std::string& text) { return text.empty() ? db::Value{db::Null{}} : db::Value{text}; }

// The caller must be signed in with the assurance their account demands and not yet in a business.
void require_without_organization(const Call& call) {
  if (call.caller.needs_second_factor)
    api::fail(403, "42501", "permission denied: second factor required");
  auto row = call.session.query("SELECT organization_id FROM profiles WHERE id = ?", {call.caller.user_id});
  if (row.empty()) api::fail(400, "P0001", "Kein Profil zu diesem Konto gefunden.");
  // text() yields a value only when organization_id is not NULL, so membership in any organisation
  // refuses the call.
  if (row.text(0, 0)) api::fail(400, "P0001", "Du gehörst bereits zu einem Betrieb.");
}

// Joins the caller to the organisation; only a profile still without one changes.
void join(const Call& call, const std::string& organization_id, const std::string& role, const std::string& name) {
  // The IS NULL condition makes check and write one statement. If the caller has joined elsewhere
  // since require_without_organization ran, or has no profile, no row changes and the call fails.
  auto result = call.session.query(
      "UPDATE profiles SET organization_id = ?, role = ?, name = ? WHERE id = ? AND organization_id IS NULL",
      {organization_id, role, name, call.caller.user_id});
  if (result.changes != 1) api::fail(400, "P0001", "Du gehörst bereits zu einem Betrieb.");
}

}  // namespace

// Draws up to 20 codes and returns the first that no organisations row holds. The unique
// constraint on invite_code still refuses a code written by someone else after this check, and
// after 20 taken draws the call fails with status 500.
std::string free_invite_code(db::Session& session) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string candidate = crypto::random_text(6, invite_alphabet);
    if (session.query("SELECT 1 FROM organizations WHERE invite_code = ?", {candidate}).empty()) return candidate;
  }
  api::fail(500, "P0001", "Kein freier Einladungscode gefunden.");
}

namespace {

boost::json::value create_org_for_admin(Call& call) {
  // Both names are trimmed, but only the organisation name must be non-empty; an empty user name
  // is written as is.
  std::string org_name = trimmed(text_param(call, "p_org_name"));
  std::string user_name = trimmed(text_param(call, "p_user_name"));
  if (org_name.empty()) api::fail(400, "P0001", "Der Betriebsname fehlt.");
  // Checked before a code is drawn or any row is written, so a caller already in a business
  // creates no organisation.
  require_without_organization(call);

  std::string code = free_invite_code(call.session);

  std::string id = crypto::random_uuid();
  // The caller becomes owner_id; optional contact fields are read as not required, trimmed, and
  // stored as NULL when blank.
  call.session.query(
      "INSERT INTO organizations (id, name, owner_id, invite_code, registration_trade, address, zip, city, phone, "
      "email, ceo, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, org_name, call.caller.user_id, code, text_or_null(trimmed(text_param(call, "p_trade", false))),
       text_or_null(trimmed(text_param(call, "p_address", false))),
       text_or_null(trimmed(text_param(call, "p_zip", false))),
       text_or_null(trimmed(text_param(call, "p_city", false))),
       text_or_null(trimmed(text_param(call, "p_phone", false))),
       text_or_null(trimmed(text_param(call, "p_email", false))),
       text_or_null(trimmed(text_param(call, "p_ceo", false))), schema::now_timestamp()});
  // The pseudo project is created with the new id before the founder joins as admin.
  projects::create_pseudo_project(call.session, id);
  join(call, id, "admin", user_name);
  return boost::json::string(id);
}

boost::json::value join_org_as_member(Call& call) {
  // Normalised like validate_invite_code, so " k7m2pq" is looked up as "K7M2PQ".
  std::string code = upper(trimmed(text_param(call, "p_invite_code")));
  std::string user_name = trimmed(text_param(call, "p_user_name"));
  require_without_organization(call);
  auto org = call.session.query("SELECT id FROM organizations WHERE invite_code = ?", {code});
  if (org.empty()) api::fail(400, "P0001", "Ungültiger Einladungscode.");
  std::string id = org.text(0, 0).value_or("");
  // The role is the server's decision, whatever the sign-up metadata says.
  join(call, id, "member", user_name);
  return boost::json::string(id);
}

boost::json::value validate_invite_code(Call& call) {
  std::string code = upper(trimmed(text_param(call, "p_code")));
  auto org = call.session.query("SELECT name FROM organizations WHERE invite_code = ?", {code});
  // The lookup runs first; no match, or a normalised code that is not exactly six characters long,
  // answers valid false with a null org_name.
  if (org.empty() || code.size() != 6) return boost::json::object{{"valid", false}, {"org_name", nullptr}};
  return boost::json::object{{"valid", true}, {"org_name", org.text(0, 0).value_or("")}};
}

// The session service records the strength itself whenever it sees a password (sign-in,
// every set); a client's report changes nothing. Answers the recorded mark.
boost::json::value passwort_staerke_melden(Call& call) {
  // p_schwach is read and its value discarded; the answer is password_weak_since, or null when it
  // is unset or the caller has no profile.
  bool_param(call, "p_schwach", true);
  auto row = call.session.query("SELECT password_weak_since FROM profiles WHERE id = ?", {call.caller.user_id});
  auto since = row.empty() ? std::nullopt : row.text(0, 0);
  return since ? boost::json::value(*since) : boost::json::value(nullptr);
}

// Checking a code and joining with one draw on the same budget.
const std::vector<AttemptLimit> invite_code_attempts = {
    {auth::limits::invite_code_per_client, AttemptLimit::Per::client},
    {auth::limits::invite_code_per_user, AttemptLimit::Per::user}};

}  // namespace

void register_account_procedures(Registry& registry) {
  registry.add("create_org_for_admin", {false, create_org_for_admin});
  registry.add("join_org_as_member", {false, join_org_as_member, invite_code_attempts});
  registry.add("validate_invite_code", {true, validate_invite_code, invite_code_attempts});
  registry.add("passwort_staerke_melden", {false, passwort_staerke_melden});
}

}  // namespace brixel::product::accounts
