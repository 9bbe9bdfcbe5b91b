/*
 * Supplies the push outbox's database steps to the delivery worker: checking for due work,
 * claiming a batch, then deleting, rescheduling or dropping each message with its subscription. A
 * claim is marked by claimant and expiry, so once its expiry passes its rows count as free again.
 */
#include "product/notifications/area.hpp"

namespace brixel::product::notifications {

namespace {

// Not held by a claim that is still running.
const std::string FREE = "(claimed_until IS NULL OR claimed_until < ?)";

}  // namespace

push::Outbox outbox() {
  push::Outbox out;
  out.any_due = [](db::Session& session, const std::string& now) {
    return !session
                .query("SELECT 1 FROM push_outbox WHERE next_attempt_at <= ? AND " + FREE + " LIMIT 1", {now, now})
                .empty();
  };
  // The claim is checked again on the row itself: of two processes picking the same rows,
  // the one that waited for the other's lock finds them claimed and leaves them.
  out.claim = [](db::Session& session, const push::Claim& claim) {
    const std::string& free = FREE;
    // The parameters follow the placeholders: claimant and expiry to set, now for the due and free
    // tests in the subquery, the batch size, then now for the outer recheck. The oldest due rows
    // go first.
    session.query("UPDATE push_outbox SET claimed_by = ?, claimed_until = ? WHERE id IN (SELECT id FROM push_outbox "
                  "WHERE next_attempt_at <= ? AND " + free + " ORDER BY next_attempt_at LIMIT ?) AND " + free,
                  {claim.claimant, claim.until, claim.now, claim.now, static_cast<std::int64_t>(claim.limit), claim.now});
    // This claim's rows are found again by claimant and expiry together, both just written by the
    // update.
    auto rows = session.query(
        "SELECT o.id, s.endpoint, s.p256dh, s.auth, o.payload, o.attempts FROM push_outbox o JOIN push_subscriptions s "
        "ON s.id = o.subscription_id WHERE o.claimed_by = ? AND o.claimed_until = ?",
        {claim.claimant, claim.until});
    std::vector<push::OutboxMessage> messages;
    // Missing texts become empty strings and missing attempts become zero.
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
      messages.push_back({rows.text(r, 0).value_or(""), rows.text(r, 1).value_or(""), rows.text(r, 2).value_or(""),
                          rows.text(r, 3).value_or(""), rows.text(r, 4).value_or(""),
                          static_cast<int>(rows.integer(r, 5).value_or(0))});
    return messages;
  };
  out.finish = [](db::Session& session, const push::OutboxMessage& message) {
    session.query("DELETE FROM push_outbox WHERE id = ?", {message.id});
  };
  // Clearing the claim lets the message be picked up again once next_attempt_at is reached.
  out.retry = [](db::Session& session, const push::OutboxMessage& message, const std::string& at) {
    session.query("UPDATE push_outbox SET attempts = attempts + 1, next_attempt_at = ?, claimed_by = NULL, "
                  "claimed_until = NULL WHERE id = ?",
                  {at, message.id});
  };
  out.unsubscribe = [](db::Session& session, const push::OutboxMessage& message) {
    auto owner = session.query("SELECT subscription_id FROM push_outbox WHERE id = ?", {message.id});
    // The message's row is already gone, so there is no subscription to find.
    if (owner.empty()) return;
    std::string subscription = owner.text(0, 0).value_or("");
    // Every pending message of that device goes, not only this one.
    session.query("DELETE FROM push_outbox WHERE subscription_id = ?", {subscription});
    session.query("DELETE FROM push_subscriptions WHERE id = ?", {subscription});
  };
  return out;
}

}  // namespace brixel::product::notifications
