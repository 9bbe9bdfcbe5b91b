#pragma once
#include "product/area.hpp"
#include "push/delivery.hpp"

// Push messages to colleagues: each device's subscription (its owner's alone), `send_push`,
// which decides recipients and texts on the server and leaves one outbox row per device, and
// the outbox as the delivery worker sees it.
namespace brixel::product::notifications {

Area area();

schema::Migration push_tables();
void add_policies(api::PolicySet& all);
void register_subscription_procedures(rpc::Registry& registry);
void register_send_push(rpc::Registry& registry);

// The outbox handed to push::DeliveryWorker.
push::Outbox outbox();

}  // namespace brixel::product::notifications
