#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db/database.hpp"
#include "push/vapid.hpp"

// Delivers the messages a procedure left in the outbox, after its transaction committed (a
// procedure has no outside effects: PostgreSQL may run it twice). Every server process runs
// one worker; a worker claims rows for a while before posting them, so each message goes out
// once however many processes share the database.
namespace brixel::push {

struct OutboxMessage {
  std::string id;
  std::string endpoint;
  std::string p256dh;
  std::string auth;
  std::string payload;  // the plaintext, JSON
  int attempts = 0;
};

struct Claim {
  std::string claimant;  // this process
  std::string now;       // stored timestamps
  std::string until;
  int limit = 0;
};

// The outbox as the area that owns it hands it over; the rest run in a write transaction.
struct Outbox {
  // Whether any message is due and not claimed by a live claim; in a read transaction, so
  // looking commits nothing (every commit wakes the worker).
  std::function<bool(db::Session&, const std::string& now)> any_due;
  // Due messages not claimed by a live claim, now claimed until `until`.
  std::function<std::vector<OutboxMessage>(db::Session&, const Claim&)> claim;
  // Delivered, or given up.
  std::function<void(db::Session&, const OutboxMessage&)> finish;
  std::function<void(db::Session&, const OutboxMessage&, const std::string& next_attempt_at)> retry;
  // The push service forgot the subscription, or its address turned inward: the subscription goes.
  std::function<void(db::Session&, const OutboxMessage&)> unsubscribe;
};

struct DeliverySettings {
  std::string subject;  // the operator's contact in the token
  std::string ca_file;  // certificates to trust instead of the system's; empty: the system's
};
// BRIXEL_PUSH_CONTACT (a mailto: or https: address, else the public address) and
// BRIXEL_PUSH_CA_FILE.
DeliverySettings settings_from_environment(const std::string& public_url);

class DeliveryWorker {
 public:
  DeliveryWorker(db::Database& database, Outbox outbox, const Vapid& vapid, DeliverySettings settings);
  ~DeliveryWorker();
  void start();
  // Something may have been written to the outbox.
  void wake();

 private:
  void run();
  bool deliver_batch();
  void deliver(const OutboxMessage& message);

  db::Database& database_;
  Outbox outbox_;
  const Vapid& vapid_;
  DeliverySettings settings_;
  std::string claimant_;
  std::mutex mutex_;
  std::condition_variable wakeup_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// What a push service answered: a status, or 0 when no answer came.
struct PostResult {
  long status = 0;
  long retry_after_seconds = -1;
};
// Backoff before attempt `attempt` + 1; nothing when the message is to be given up.
std::optional<long> retry_delay_seconds(int attempt, long retry_after_seconds);

}  // namespace brixel::push
