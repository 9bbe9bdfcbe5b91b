/*
 * Lets a signed-in person file a question to the operator and read back their own.
 * create_support_ticket trims and bounds subject and message, attaches the caller's organisation
 * when there is one, and inserts a row whose status and reply take their table defaults; it
 * answers the new id. get_my_support_tickets returns the caller's rows newest first, every column
 * as text. Creation is capped per user by the limit given at registration.
 */
#include "api/error.hpp"
#include "brixel/text/js_number.hpp"
#include "product/support/area.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::support {

namespace {

// Far above any real question; keeps the table from serving as a file store.
constexpr std::size_t SUBJECT_BYTES = 500;
// Both limits are compared with std::string::size(), so they count bytes: a multi-byte character
// uses more than one.
constexpr std::size_t MESSAGE_BYTES = 20000;
constexpr auth::Limit TICKETS_PER_USER{"support_ticket_user", 20, 3600};

// Every refusal of this file answers 400 with code P0001 and the German message.
[[noreturn]] void reject(const std::string& message) { api::fail(400, "P0001", message); }

boost::json::value create_support_ticket(rpc::Call& call) {
  std::string subject(text::trim(rpc::text_param(call, "p_subject")));
  std::string message(text::trim(rpc::text_param(call, "p_message")));
  // Checked after trimming, so a subject of only spaces counts as empty.
  if (subject.empty() || message.empty()) reject("Betreff und Nachricht dürfen nicht leer sein.");
  if (subject.size() > SUBJECT_BYTES || message.size() > MESSAGE_BYTES) reject("Betreff oder Nachricht ist zu lang.");
  std::string id = crypto::random_uuid();
  db::Value organization = db::Null{};
  // A caller without an organisation stores NULL, matching the nullable organization_id column.
  if (!call.caller.organization_id.empty()) organization = call.caller.organization_id;
  call.session.query(
      "INSERT INTO support_tickets (id, user_id, organization_id, subject, message, created_at) VALUES (?, ?, ?, ?, ?, ?)",
      {id, call.caller.user_id, organization, subject, message, schema::now_timestamp()});
  return boost::json::string(id);
}

// The caller's own requests, newest first.
boost::json::value get_my_support_tickets(rpc::Call& call) {
  // Only user_id filters, so a person sees their tickets even after leaving or changing
  // organisation; id breaks ties of equal created_at.
  auto rows = call.session.query(
      "SELECT id, subject, message, status, admin_reply, created_at FROM support_tickets WHERE user_id = ? "
      "ORDER BY created_at DESC, id",
      {call.caller.user_id});
  boost::json::array out;
  for (std::size_t r = 0; r < rows.rows.size(); ++r) {
    boost::json::object ticket;
    // Column indexes follow the SELECT list; a NULL value answers "" rather than JSON null.
    for (auto [column, name] : {std::pair{0, "id"}, {1, "subject"}, {2, "message"}, {3, "status"},
                                {4, "admin_reply"}, {5, "created_at"}})
      ticket[name] = rows.text(r, static_cast<std::size_t>(column)).value_or("");
    out.push_back(std::move(ticket));
  }
  return out;
}

}  // namespace

void register_procedures(rpc::Registry& registry) {
  registry.add("create_support_ticket",
               {false, create_support_ticket, {{TICKETS_PER_USER, rpc::AttemptLimit::Per::user}}});
  registry.add("get_my_support_tickets", {false, get_my_support_tickets});
}

}  // namespace brixel::product::support
