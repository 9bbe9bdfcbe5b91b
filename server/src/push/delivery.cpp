/*
 * Delivers queued web push messages from an outbox on a background thread. Each round first checks
 * in a read whether any message is due. It then claims up to four messages under this worker's
 * random claimant id for five minutes, and encrypts, signs and posts each one. Every outcome is
 * settled in its own write transaction: success finishes the message, a gone subscription is
 * unsubscribed, a temporary failure is retried with a growing delay, and a refusal is finished.
 * start spawns the thread, wake cuts a wait short, and the destructor stops and joins the thread.
 */
#include "push/delivery.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "push/message_encryption.hpp"
#include "push/post_internal.hpp"
#include "schema/values.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"

namespace brixel::push {

namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr int BATCH = 4;
constexpr int MAX_ATTEMPTS = 6;
constexpr long FIRST_DELAY_SECONDS = 30;
constexpr long LONGEST_DELAY_SECONDS = 3600;
// A claim outlives a batch's posts (each at most 30 s); a process that died leaves its rows
// to the others after it.
constexpr seconds CLAIM_FOR{300};
// Messages of other processes and due retries are looked for at least this often.
constexpr seconds POLL_EVERY{5};

std::string stamp(system_clock::time_point at) { return schema::timestamp_at(at); }

long long now_seconds() {
  return std::chrono::duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

DeliverySettings settings_from_environment(const std::string& public_url) {
  auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
  };
  // The subject comes from BRIXEL_PUSH_CONTACT and falls back to public_url. The CA file stays
  // empty when its variable is unset.
  DeliverySettings settings{env("BRIXEL_PUSH_CONTACT"), env("BRIXEL_PUSH_CA_FILE")};
  if (settings.subject.empty()) settings.subject = public_url;
  return settings;
}

// Attempts 1 to 5 wait 30, 60, 120, 240 and 480 s, and attempt 6 or later gives up. A Retry-After
// of 900 s at attempt 2 gives 900 s. Any result is capped at 3600 s, which only a Retry-After can
// reach. Passing -1 means no Retry-After was given.
std::optional<long> retry_delay_seconds(int attempt, long retry_after_seconds) {
  if (attempt >= MAX_ATTEMPTS) return std::nullopt;
  // A service asking for a longer wait gets it.
  long delay = std::max(FIRST_DELAY_SECONDS << (attempt > 0 ? attempt - 1 : 0), retry_after_seconds);
  return std::min(delay, LONGEST_DELAY_SECONDS);
}

DeliveryWorker::DeliveryWorker(db::Database& database, Outbox outbox, const Vapid& vapid, DeliverySettings settings)
    : database_(database),
      outbox_(std::move(outbox)),
      vapid_(vapid),
      settings_(std::move(settings)),
      claimant_(crypto::random_uuid()) {}

DeliveryWorker::~DeliveryWorker() {
  {
    std::lock_guard lock(mutex_);
    // stopping_ is set under the mutex so the wait predicate in run sees it.
    stopping_ = true;
  }
  wakeup_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DeliveryWorker::start() { thread_ = std::thread([this] { run(); }); }

void DeliveryWorker::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeup_.notify_one();
}

void DeliveryWorker::run() {
  for (;;) {
    bool more = false;
    try {
      more = deliver_batch();
    } catch (const std::exception& error) {
      log::line("push", std::string("Zustellung unterbrochen: ") + error.what());
    }
    std::unique_lock lock(mutex_);
    // After a full batch the loop goes straight on. Otherwise it waits up to five seconds, or
    // until woken or stopping. A wake that arrived during delivery leaves woken_ set, so it is not
    // lost. An exception counts as "no more".
    if (!more) wakeup_.wait_for(lock, POLL_EVERY, [this] { return woken_ || stopping_; });
    woken_ = false;
    if (stopping_) return;
  }
}

bool DeliveryWorker::deliver_batch() {
  auto now = system_clock::now();
  Claim claim{claimant_, stamp(now), stamp(now + CLAIM_FOR), BATCH};
  bool due = false;
  // This cheap read avoids opening a write transaction when nothing is due.
  database_.read([&](db::Session& session) { due = outbox_.any_due(session, claim.now); });
  if (!due) return false;
  std::vector<OutboxMessage> batch;
  database_.write([&](db::Session& session) { batch = outbox_.claim(session, claim); });
  for (const auto& message : batch) {
    {
      std::lock_guard lock(mutex_);
      // Stopping is checked between messages, so the rest of the claimed batch is left unsent.
      if (stopping_) return false;
    }
    deliver(message);
  }
  // A full batch means more messages may be waiting.
  return batch.size() == static_cast<std::size_t>(BATCH);
}

void DeliveryWorker::deliver(const OutboxMessage& message) {
  auto settle = [&](auto&& step) { database_.write([&](db::Session& session) { step(session); }); };
  auto retry_or_give_up = [&](long retry_after, const std::string& why) {
    // attempts + 1 counts the attempt just made.
    if (auto delay = retry_delay_seconds(message.attempts + 1, retry_after)) {
      std::string at = stamp(system_clock::now() + seconds(*delay));
      settle([&](db::Session& s) { outbox_.retry(s, message, at); });
    } else {
      log::line("push", "Nachricht aufgegeben (" + why + ")");
      settle([&](db::Session& s) { outbox_.finish(s, message); });
    }
  };
  // The address is a secret of its subscriber: only its host is ever logged.
  Endpoint target = check_endpoint(message.endpoint);
  if (!target.problem.empty()) {
    // An unresolvable host is retried without a Retry-After.
    if (target.temporary) return retry_or_give_up(-1, target.host + " nicht auflösbar");
    log::line("push", "Abonnement entfernt: " + target.problem);
    return settle([&](db::Session& s) { outbox_.unsubscribe(s, message); });
  }
  auto keys = read_subscriber_keys(message.p256dh, message.auth);
  if (!keys) return settle([&](db::Session& s) { outbox_.unsubscribe(s, message); });
  std::string body = encrypt_message(message.payload, *keys);
  std::string authorization = vapid_.authorization(message.endpoint, settings_.subject, now_seconds());
  PostResult result = post_message(message.endpoint, target, authorization, body, settings_.ca_file);
  if (result.status >= 200 && result.status < 300) return settle([&](db::Session& s) { outbox_.finish(s, message); });
  // 404 and 410 mean the subscription is gone.
  if (result.status == 404 || result.status == 410)
    return settle([&](db::Session& s) { outbox_.unsubscribe(s, message); });
  std::string why = target.host + (result.status ? " antwortete " + std::to_string(result.status) : " nicht erreicht");
  // No answer (status 0), 429 and 5xx are retried. Any other non-2xx status, such as 400, is
  // finished without a retry.
  if (result.status == 0 || result.status == 429 || result.status >= 500)
    return retry_or_give_up(result.retry_after_seconds, why);
  log::line("push", "Nachricht abgelehnt: " + why);
  settle([&](db::Session& s) { outbox_.finish(s, message); });
}

}  // namespace brixel::push
