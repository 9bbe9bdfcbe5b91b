// send_push: the client names a kind and its arguments; the server decides whether the caller
// may send it, who receives it (always people of the caller's organisation), and the text,
// under the caller's name from the profile. One outbox row per device of each recipient is
// written in the procedure's transaction; the delivery worker posts them after the commit.
#include <algorithm>
#include <map>

#include "api/error.hpp"
#include "brixel/absences/absence.hpp"
#include "brixel/absences/messages.hpp"
#include "brixel/notifications/notifications.hpp"
#include "brixel/permissions/permissions.hpp"
#include "product/notifications/area.hpp"
#include "push/message_encryption.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::notifications {

namespace {

namespace texts = brixel::notifications;
using rpc::Call;

// Holds the result of one kind's rule: the user ids to notify and the title and body they get.
struct Push {
  std::vector<std::string> recipients;
  texts::Message message;
};

// Ends the call with a 403 and SQLSTATE 42501, the code for insufficient privilege.
[[noreturn]] void refuse(std::string_view message) { api::fail(403, "42501", std::string(message)); }

constexpr std::string_view NICHT_ERLAUBT = "Du darfst diese Nachricht nicht senden.";

// Either the admin flag or the role polier counts as a manager.
bool manager(const api::Caller& caller) { return caller.is_admin || caller.role == "polier"; }

void require_manager(const Call& call) {
  if (!manager(call.caller)) refuse(NICHT_ERLAUBT);
}

// `ids` as people of the caller's organisation, each once, without the caller; refused when
// one is not.
std::vector<std::string> colleagues(const Call& call, const std::vector<std::string>& ids) {
  // Order of first appearance is kept, and a repeated id or the caller's own is dropped, so [A,
  // caller, A] gives [A]. The caller's id is still checked against the organisation.
  std::vector<std::string> out;
  for (const auto& raw : ids) {
    std::string id;
    // An id that is not a uuid fails the whole call with a 400 before any lookup.
    if (!schema::normalize_uuid(raw, id)) api::fail(400, "22P02", "invalid input syntax for type uuid: \"" + raw + "\"");
    auto found = call.session.query("SELECT 1 FROM profiles WHERE id = ? AND organization_id = ?",
                                    {id, call.caller.organization_id});
    // One stranger refuses the whole call, so no message goes to the rest.
    if (found.empty()) refuse(permissions::texte::FREMDER_MITARBEITER);
    if (id != call.caller.user_id && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

std::vector<std::string> id_list(const Call& call, std::string_view name) {
  std::vector<std::string> ids;
  // Only strings pass here; the uuid check is left to colleagues.
  for (const auto& item : *rpc::array_param(call, name)) {
    if (!item.is_string()) api::fail(400, "22P02", "invalid input syntax for type uuid: " + boost::json::serialize(item));
    ids.emplace_back(item.as_string());
  }
  return ids;
}

// The organisation's people with one of `roles`, without the caller.
std::vector<std::string> with_roles(const Call& call, std::initializer_list<const char*> roles) {
  // Adds one placeholder per role after the two fixed ones. For example, {admin, polier} gives IN
  // (?, ?) with the parameters org, caller, admin, polier; sorting by id keeps the recipient order
  // stable.
  std::string in;
  db::Params params{call.caller.organization_id, call.caller.user_id};
  for (const char* role : roles) {
    in += in.empty() ? "?" : ", ?";
    params.emplace_back(std::string(role));
  }
  auto rows = call.session.query(
      "SELECT id FROM profiles WHERE organization_id = ? AND id <> ? AND role IN (" + in + ") ORDER BY id", params);
  std::vector<std::string> out;
  for (std::size_t r = 0; r < rows.rows.size(); ++r) out.push_back(rows.text(r, 0).value_or(""));
  return out;
}

Push kolonne(Call& call, const std::string& sender) {
  require_manager(call);
  // Only a stored 0 refuses; a flag with no value lets kolonne through.
  auto org = call.session.query("SELECT kolonne_enabled FROM organizations WHERE id = ?", {call.caller.organization_id});
  auto enabled = org.integer(0, 0);
  if (enabled && *enabled == 0) refuse(NICHT_ERLAUBT);
  auto recipients = colleagues(call, id_list(call, "p_user_ids"));
  // The hours and the site come from the client, but the sender's name does not.
  return {recipients, texts::kolonnePush(sender, *rpc::number_param(call, "p_hours"), rpc::text_param(call, "p_site"))};
}

Push stunden(Call& call, const std::string& sender) {
  require_manager(call);
  // A p_action equal to created selects the created text; any other value selects the other one.
  auto recipients = colleagues(call, {rpc::uuid_param(call, "p_user_id")});
  return {recipients, texts::stundenPush(sender, rpc::text_param(call, "p_action") == "created",
                                         rpc::date_param(call, "p_date"), rpc::text_param(call, "p_site"))};
}

Push reminder(Call& call, const std::string& sender) {
  require_manager(call);
  std::string text = rpc::text_param(call, "p_text");
  // If the text rule returns a message, that message is sent back as a 400.
  if (auto error = texts::reminderTextFehler(text)) api::fail(400, "22023", *error);
  return {colleagues(call, id_list(call, "p_user_ids")), texts::reminderPush(sender, text)};
}

// Any member may send this. The project must belong to the caller's organisation, which also
// supplies the project name for the text.
Push wareneingang(Call& call, const std::string& sender) {
  auto project = call.session.query("SELECT name, created_by FROM projects WHERE id = ? AND organization_id = ?",
                                    {rpc::uuid_param(call, "p_project_id"), call.caller.organization_id});
  if (project.empty()) refuse("Dieses Projekt gehört nicht zu deinem Betrieb.");
  std::vector<std::string> recipients;
  std::string creator = project.text(0, 1).value_or("");
  // A project with no creator, or one created by the caller, gives no recipients. A creator whose
  // profile is outside the organisation refuses the call.
  if (!creator.empty()) recipients = colleagues(call, {creator});
  // The cast truncates toward zero, so 3.7 positions become 3.
  auto positions = static_cast<long long>(*rpc::number_param(call, "p_positions"));
  return {recipients, texts::wareneingangPush(sender, rpc::text_param(call, "p_supplier"), positions,
                                              project.text(0, 0).value_or(""))};
}

// The sender's name is not used. The message goes to everyone with role admin except the caller,
// chosen by role rather than by the admin flag.
Push beanstandung(Call& call, const std::string&) {
  // Entries that are not strings are skipped rather than refused.
  std::vector<std::string> articles;
  for (const auto& item : *rpc::array_param(call, "p_articles"))
    if (item.is_string()) articles.emplace_back(item.as_string());
  return {with_roles(call, {"admin"}), texts::beanstandungPush(rpc::text_param(call, "p_supplier"), articles)};
}

struct Absence {
  std::string user_id, type, from_date, to_date, approval_status;
};

// The live absence `p_absence_id` of the caller's organisation: its texts come from the row.
Absence absence_of(Call& call) {
  // Soft-deleted absences and absences of other organisations are not found, so both are refused
  // alike.
  auto row = call.session.query(
      "SELECT user_id, type, from_date, to_date, approval_status FROM absences WHERE id = ? AND organization_id = ? "
      "AND deleted_at IS NULL",
      {rpc::uuid_param(call, "p_absence_id"), call.caller.organization_id});
  if (row.empty()) refuse("Diese Abwesenheit gehört nicht zu deinem Betrieb.");
  return {row.text(0, 0).value_or(""), row.text(0, 1).value_or(""), row.text(0, 2).value_or(""),
          row.text(0, 3).value_or(""), row.text(0, 4).value_or("")};
}

// The requester's own open request, to the admins and poliers.
Push absence_request(Call& call, const std::string& sender) {
  Absence a = absence_of(call);
  // Only the requester may send this, and only while the request is still BEANTRAGT.
  if (a.user_id != call.caller.user_id || a.approval_status != absences::BEANTRAGT) refuse(NICHT_ERLAUBT);
  return {with_roles(call, {"admin", "polier"}),
          {std::string(absences::texte::NEUER_ANTRAG), absences::antragPushText(sender, a.type, a.from_date, a.to_date)}};
}

// A decided request, to the requester.
Push absence_decision(Call& call, const std::string& sender) {
  require_manager(call);
  Absence a = absence_of(call);
  // Only a decided request may be announced; the approval decides the title and the text.
  if (a.approval_status != absences::GENEHMIGT && a.approval_status != absences::ABGELEHNT) refuse(NICHT_ERLAUBT);
  bool approved = a.approval_status == absences::GENEHMIGT;
  // A manager deciding their own request leaves no recipients.
  return {colleagues(call, {a.user_id}),
          {std::string(absences::entscheidungTitel(approved)),
           absences::entscheidungPushText(sender, approved, a.type, a.from_date, a.to_date)}};
}

using Rule = Push (*)(Call&, const std::string& sender);
// The transparent comparator lets find look up the string key directly.
const std::map<std::string, Rule, std::less<>> KINDS = {
    {"kolonne", kolonne},           {"stunden", stunden},
    {"reminder", reminder},         {"wareneingang", wareneingang},
    {"beanstandung", beanstandung}, {"absence_request", absence_request},
    {"absence_decision", absence_decision},
};

boost::json::value send_push(Call& call) {
  // The kind is checked before membership, so an unknown kind gives a 400 even without an
  // organisation.
  std::string kind = rpc::text_param(call, "p_kind");
  auto rule = KINDS.find(kind);
  if (rule == KINDS.end()) api::fail(400, "22023", "Unbekannte Nachrichtenart: " + kind);
  if (call.caller.organization_id.empty()) refuse(permissions::texte::KEIN_BETRIEB_MITGLIED);
  // A sender with no profile name is sent as an empty string.
  auto profile = call.session.query("SELECT name FROM profiles WHERE id = ?", {call.caller.user_id});
  Push push = rule->second(call, profile.text(0, 0).value_or(""));

  std::string payload = boost::json::serialize(
      boost::json::object{{"title", push.message.title}, {"body", push.message.body}});
  // The size is checked before any insert, so an over-long message writes nothing.
  if (payload.size() > push::MAX_PAYLOAD_BYTES) api::fail(400, "22001", std::string(texts::PUSH_ZU_LANG));

  // Counts recipients with at least one device, not devices. For example, three recipients, one
  // with two devices and one with none, write three rows and return sent 2, noToken 1.
  long long sent = 0;
  // One timestamp serves as both creation and next attempt, so the rows are due at once.
  std::string now = schema::now_timestamp();
  for (const auto& recipient : push.recipients) {
    // Only subscriptions made in the caller's organisation count.
    auto devices = call.session.query("SELECT id FROM push_subscriptions WHERE user_id = ? AND organization_id = ?",
                                      {recipient, call.caller.organization_id});
    if (!devices.empty()) ++sent;
    for (std::size_t d = 0; d < devices.rows.size(); ++d)
      call.session.query(
          "INSERT INTO push_outbox (id, subscription_id, payload, next_attempt_at, created_at) VALUES (?, ?, ?, ?, ?)",
          {crypto::random_uuid(), devices.text(d, 0).value_or(""), payload, now, now});
  }
  return boost::json::object{{"sent", sent}, {"noToken", static_cast<long long>(push.recipients.size()) - sent}};
}

}  // namespace

// This is the positional form of the same options: not anonymous, run by send_push.
void register_send_push(rpc::Registry& registry) { registry.add("send_push", {false, send_push}); }

}  // namespace brixel::product::notifications
