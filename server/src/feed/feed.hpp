#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "api/caller.hpp"
#include "api/policy.hpp"
#include "db/database.hpp"
#include "schema/schema.hpp"

// The change feed: after each commit it reads the captured changes in order and hands
// every subscriber the events its policies let it read, masked as its reads are. Rights
// come from the subscriber's current profile, read again for every batch of changes; the
// token only says who subscribed.
namespace brixel::feed {

// Where a subscriber's messages go; false when the connection is gone or full.
class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual bool push(std::shared_ptr<const std::string> message) = 0;
};

// One `postgres_changes` listener of a channel: an event kind on one table, optionally
// narrowed by `column=eq.value`.
struct Binding {
  std::int64_t id = 0;
  std::string event;  // "*", "INSERT", "UPDATE", "DELETE"
  std::string table;
  std::string filter_column;  // empty: no filter
  std::string filter_value;
};

// A joined channel of one connection.
struct Channel {
  std::string topic;
  std::string join_ref;
  std::vector<Binding> bindings;
  std::weak_ptr<Outbox> outbox;
  bool json_array_frames = true;  // protocol 2.0.0 frames; 1.0.0 uses objects
};

// A captured change as the triggers recorded it.
struct Change {
  std::int64_t id = 0;
  std::string table;
  std::string type;
  std::optional<std::string> new_row;  // JSON object text
  std::optional<std::string> old_row;
  std::string committed_at;
};

// One frame of the socket protocol.
std::string frame(bool json_array, const std::string& join_ref, const std::string& ref,
                  const std::string& topic, const std::string& event, const std::string& payload_json);

class CurrentCallers;

class ChangeFeed {
 public:
  ChangeFeed(db::Database& database, const schema::Catalog& catalog, const api::PolicySet& policies);
  ~ChangeFeed();

  void start();
  void stop();
  // Commit listener: there may be new changes.
  void wake();

  void subscribe(std::shared_ptr<Channel> channel, std::shared_ptr<const api::Caller> caller,
                 long long expires_at);
  void set_caller(const Channel* channel, std::shared_ptr<const api::Caller> caller, long long expires_at);
  void unsubscribe(const Channel* channel);

  // The row as `caller` may read it (masked JSON object), or nothing when its policy hides it.
  // Exposed for tests.
  static std::optional<std::string> visible_row(db::Session& session, const schema::Table& table,
                                                const api::Policy& policy, const api::Caller& caller,
                                                const std::string& row_json);

 private:
  struct Subscriber {
    std::shared_ptr<Channel> channel;
    std::shared_ptr<const api::Caller> caller;
    long long expires_at = 0;
  };

  void run();
  void deliver(db::Session& session, const Change& change, const std::vector<Subscriber>& subscribers,
               CurrentCallers& callers);
  void prune();

  db::Database& database_;
  const schema::Catalog& catalog_;
  const api::PolicySet& policies_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool pending_ = false;
  bool stopping_ = false;
  std::vector<Subscriber> subscribers_;
  std::int64_t last_seen_ = 0;
  std::thread worker_;
  // (steady seconds, last id then) marks for pruning old changes.
  std::vector<std::pair<long long, std::int64_t>> marks_;
};

}  // namespace brixel::feed
