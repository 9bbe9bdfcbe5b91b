#include "api/error.hpp"
#include "brixel/permissions/permissions.hpp"
#include "product/notifications/area.hpp"
#include "push/endpoint_rule.hpp"
#include "push/message_encryption.hpp"
#include "rpc/params.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"

namespace brixel::product::notifications {

namespace {

constexpr std::size_t ENDPOINT_BYTES = 2048;
// Each call looks a name up; far above what re-subscribing devices need.
constexpr auth::Limit SUBSCRIPTIONS_PER_USER{"push_subscription_user", 30, 300};

[[noreturn]] void reject(const std::string& message) { api::fail(400, "22023", message); }

// The address is resolved before the transaction: a slow name server holds up no writer.
void check_address(const boost::json::object& params) {
  const auto* endpoint = params.if_contains("p_endpoint");
  if (!endpoint || !endpoint->is_string()) return;  // the procedure names the missing parameter
  if (endpoint->as_string().size() > ENDPOINT_BYTES) reject("Die Push-Adresse ist zu lang.");
  push::Endpoint checked = push::check_endpoint(endpoint->as_string());
  if (!checked.problem.empty()) reject(checked.problem);
}

// One row per device: a device that subscribes again (another person signed in on it, new
// keys) replaces its row.
boost::json::value register_push_subscription(rpc::Call& call) {
  std::string endpoint = rpc::text_param(call, "p_endpoint");
  std::string p256dh = rpc::text_param(call, "p_p256dh");
  std::string auth = rpc::text_param(call, "p_auth");
  if (call.caller.organization_id.empty())
    api::fail(403, "42501", std::string(permissions::texte::KEIN_BETRIEB_MITGLIED));
  if (!push::read_subscriber_keys(p256dh, auth)) reject("Die Schlüssel des Push-Abonnements sind ungültig.");
  call.session.query("DELETE FROM push_subscriptions WHERE endpoint = ?", {endpoint});
  call.session.query(
      "INSERT INTO push_subscriptions (id, user_id, organization_id, endpoint, p256dh, auth, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {crypto::random_uuid(), call.caller.user_id, call.caller.organization_id, endpoint, p256dh, auth,
       schema::now_timestamp()});
  return nullptr;
}

}  // namespace

void register_subscription_procedures(rpc::Registry& registry) {
  registry.add("register_push_subscription",
               {.anonymous = false, .run = register_push_subscription,
                .attempts = {{SUBSCRIPTIONS_PER_USER, rpc::AttemptLimit::Per::user}}, .check = check_address});
}

}  // namespace brixel::product::notifications
