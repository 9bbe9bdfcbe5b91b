#include "feed/feed.hpp"

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <map>
#include <unordered_map>

#include "api/policy_compiler.hpp"
#include "feed/triggers.hpp"
#include "schema/values.hpp"
#include "util/log.hpp"

namespace brixel::feed {

namespace {

using schema::Type;

long long steady_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long long unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void append_text_or_null(std::string& out, const std::string& text) {
  if (text.empty()) out += "null";
  else schema::append_json_string(out, text);
}

// Column types as PostgreSQL names them; the client converts values by these names.
const char* wire_type(Type type) {
  switch (type) {
    case Type::uuid: return "uuid";
    case Type::text: return "text";
    case Type::integer: return "int4";
    case Type::number: return "float8";
    case Type::boolean: return "bool";
    case Type::date: return "date";
    case Type::timestamptz: return "timestamptz";
    case Type::json:
    case Type::text_array: return "jsonb";
  }
  return "text";
}

std::string columns_json(const schema::Table& table) {
  std::string out = "[";
  for (const auto& column : table.columns) {
    if (out.size() > 1) out += ",";
    out += "{\"name\":";
    schema::append_json_string(out, column.name);
    out += ",\"type\":\"";
    out += wire_type(column.type);
    out += "\"}";
  }
  return out + "]";
}

std::string lower(std::string text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// `column=eq.value` against one row image.
bool filter_matches(const Binding& binding, const boost::json::object* row) {
  if (binding.filter_column.empty()) return true;
  if (!row) return false;
  const auto* value = row->if_contains(binding.filter_column);
  if (!value) return false;
  if (value->is_string()) return lower(std::string(value->as_string())) == lower(binding.filter_value);
  if (value->is_bool()) return (value->as_bool() ? "true" : "false") == binding.filter_value;
  if (value->is_null()) return binding.filter_value == "null";
  if (value->is_number()) {
    try {
      return std::stod(binding.filter_value) == value->to_number<double>();
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

std::optional<boost::json::object> parse_object(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  boost::system::error_code error;
  auto value = boost::json::parse(*text, error);
  if (error || !value.is_object()) return std::nullopt;
  return std::move(value.as_object());
}

// The primary key of a row image, for an old row the subscriber may not read in full.
std::string key_only(const schema::Table& table, const boost::json::object* row) {
  boost::json::object out;
  if (row)
    for (const auto& key : table.primary_key)
      if (const auto* value = row->if_contains(key)) out[key] = *value;
  return boost::json::serialize(out);
}

}  // namespace

// The subscribers' callers as profile and session stand now: read at most once per
// person, session and assurance level in a batch of changes, so a role change, a removal
// or an ended session counts from the next batch on.
class CurrentCallers {
 public:
  explicit CurrentCallers(db::Session& session) : session_(session) {}

  // Null when the session behind the token has ended.
  const api::Caller* of(const api::Caller& token) {
    if (!token.authenticated) return &token;
    std::string identity = token.user_id + '\x1f' + token.session_id + '\x1f' + token.aal;
    auto [slot, fresh] = by_identity_.try_emplace(identity);
    if (fresh) {
      api::Caller current;
      current.authenticated = true;
      current.user_id = token.user_id;
      current.session_id = token.session_id;
      current.aal = token.aal;
      api::load_profile(current, session_);
      if (current.session_alive) slot->second = std::move(current);
    }
    return slot->second ? &*slot->second : nullptr;
  }

 private:
  db::Session& session_;
  std::unordered_map<std::string, std::optional<api::Caller>> by_identity_;
};

std::string frame(bool json_array, const std::string& join_ref, const std::string& ref,
                  const std::string& topic, const std::string& event, const std::string& payload_json) {
  std::string out;
  out.reserve(payload_json.size() + topic.size() + 64);
  if (json_array) {
    out += "[";
    append_text_or_null(out, join_ref);
    out += ",";
    append_text_or_null(out, ref);
    out += ",";
    schema::append_json_string(out, topic);
    out += ",";
    schema::append_json_string(out, event);
    out += ",";
    out += payload_json;
    out += "]";
    return out;
  }
  out += "{\"topic\":";
  schema::append_json_string(out, topic);
  out += ",\"event\":";
  schema::append_json_string(out, event);
  out += ",\"payload\":";
  out += payload_json;
  out += ",\"ref\":";
  append_text_or_null(out, ref);
  out += ",\"join_ref\":";
  append_text_or_null(out, join_ref);
  out += "}";
  return out;
}

ChangeFeed::ChangeFeed(db::Database& database, const schema::Catalog& catalog, const api::PolicySet& policies)
    : database_(database), catalog_(catalog), policies_(policies) {}

ChangeFeed::~ChangeFeed() { stop(); }

void ChangeFeed::start() {
  database_.read([&](db::Session& session) {
    last_seen_ = session.query("SELECT COALESCE(MAX(id), 0) FROM \"_changes\"").integer(0, 0).value_or(0);
  });
  worker_ = std::thread([this] { run(); });
}

void ChangeFeed::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  woken_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void ChangeFeed::wake() {
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  woken_.notify_one();
}

void ChangeFeed::subscribe(std::shared_ptr<Channel> channel, std::shared_ptr<const api::Caller> caller,
                           long long expires_at) {
  std::lock_guard lock(mutex_);
  subscribers_.push_back({std::move(channel), std::move(caller), expires_at});
}

void ChangeFeed::set_caller(const Channel* channel, std::shared_ptr<const api::Caller> caller,
                            long long expires_at) {
  std::lock_guard lock(mutex_);
  for (auto& subscriber : subscribers_)
    if (subscriber.channel.get() == channel) {
      subscriber.caller = caller;
      subscriber.expires_at = expires_at;
    }
}

void ChangeFeed::unsubscribe(const Channel* channel) {
  std::lock_guard lock(mutex_);
  std::erase_if(subscribers_, [&](const Subscriber& s) { return s.channel.get() == channel; });
}

std::optional<std::string> ChangeFeed::visible_row(db::Session& session, const schema::Table& table,
                                                   const api::Policy& policy, const api::Caller& caller,
                                                   const std::string& row_json) {
  if (!policy.select || policy.source_table != table.name) return std::nullopt;
  if (!policy.anonymous && !caller.authenticated) return std::nullopt;
  bool pg = session.dialect() == db::Dialect::postgres;

  db::Params select_params;
  std::string select_list;
  for (const auto& column : table.columns) {
    if (!select_list.empty()) select_list += ", ";
    select_list += api::read_column(policy, caller, "t0", column.name, select_params);
  }
  db::Params where_params;
  std::string where = api::read_rows(policy, caller, "t0", where_params);

  std::string sql;
  db::Params params;
  if (pg) {
    sql = "SELECT " + select_list + " FROM jsonb_populate_record(NULL::\"" + table.name +
          "\", CAST(? AS jsonb)) AS t0 WHERE " + where;
    params = std::move(select_params);
    params.push_back(row_json);
  } else {
    std::string extracted;
    for (const auto& column : table.columns) {
      if (!extracted.empty()) extracted += ", ";
      bool json = column.type == Type::json || column.type == Type::text_array;
      extracted += std::string(json ? "r.j -> " : "json_extract(r.j, ") + "'$.\"" + column.name + "\"'" +
                   (json ? "" : ")") + " AS \"" + column.name + "\"";
    }
    sql = "WITH r(j) AS (SELECT ?) SELECT " + select_list + " FROM (SELECT " + extracted +
          " FROM r) AS t0 WHERE " + where;
    params.push_back(row_json);
    params.insert(params.end(), select_params.begin(), select_params.end());
  }
  params.insert(params.end(), where_params.begin(), where_params.end());

  auto result = session.query(sql, params);
  if (result.empty()) return std::nullopt;
  std::string out = "{";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i) out += ",";
    schema::append_json_string(out, table.columns[i].name);
    out += ":";
    schema::append_json(out, table.columns[i].type, result.rows[0][i]);
  }
  return out + "}";
}

void ChangeFeed::deliver(db::Session& session, const Change& change, const std::vector<Subscriber>& subscribers,
                         CurrentCallers& callers) {
  const schema::Table* table = catalog_.table(change.table);
  const api::Policy* policy = policies_.find(change.table);
  if (!table || !policy) return;
  auto old_row = parse_object(change.old_row);
  bool is_delete = change.type == "DELETE";
  long long now = unix_seconds();

  static thread_local std::map<std::string, std::string> columns_cache;
  auto cached = columns_cache.find(table->name);
  if (cached == columns_cache.end()) cached = columns_cache.emplace(table->name, columns_json(*table)).first;

  // The event as one group of callers sees it; `seen` is the row image filters match, masked
  // like the record, so a filter on a masked column learns nothing about the hidden value.
  struct Seen {
    std::optional<std::string> data;
    std::optional<boost::json::object> seen;
  };
  // Callers with the same rights see the same event: evaluate once per group.
  std::unordered_map<std::string, Seen> data_by_caller;
  for (const auto& subscriber : subscribers) {
    auto listens = [&](const Binding& binding) {
      return binding.table == change.table && (binding.event == "*" || binding.event == change.type);
    };
    if (std::none_of(subscriber.channel->bindings.begin(), subscriber.channel->bindings.end(), listens) ||
        subscriber.expires_at < now)
      continue;
    auto outbox = subscriber.channel->outbox.lock();
    if (!outbox) continue;

    const api::Caller* current = callers.of(*subscriber.caller);
    if (!current) continue;
    const api::Caller& caller = *current;
    auto [slot, fresh] = data_by_caller.try_emplace(api::binding_key(caller));
    if (fresh) {
      std::optional<std::string> record, old_record;
      if (!is_delete && change.new_row) {
        record = visible_row(session, *table, *policy, caller, *change.new_row);
        if (record && change.type == "UPDATE" && change.old_row) {
          old_record = visible_row(session, *table, *policy, caller, *change.old_row);
          if (!old_record) old_record = key_only(*table, old_row ? &*old_row : nullptr);
        }
      } else if (is_delete && change.old_row) {
        old_record = visible_row(session, *table, *policy, caller, *change.old_row);
      }
      if (record || (is_delete && old_record)) {
        std::string data = "{\"schema\":\"public\",\"table\":";
        schema::append_json_string(data, change.table);
        data += ",\"commit_timestamp\":";
        schema::append_json_string(data, change.committed_at);
        data += ",\"type\":";
        schema::append_json_string(data, change.type);
        data += ",\"columns\":" + cached->second;
        if (record) data += ",\"record\":" + *record;
        if (old_record) data += ",\"old_record\":" + *old_record;
        data += ",\"errors\":null}";
        slot->second.data = std::move(data);
        slot->second.seen = parse_object(is_delete ? old_record : record);
      }
    }
    if (!slot->second.data) continue;
    std::string ids;
    for (const auto& binding : subscriber.channel->bindings)
      if (listens(binding) && filter_matches(binding, slot->second.seen ? &*slot->second.seen : nullptr))
        ids += (ids.empty() ? "" : ",") + std::to_string(binding.id);
    if (ids.empty()) continue;
    const Channel& channel = *subscriber.channel;
    outbox->push(std::make_shared<const std::string>(
        frame(channel.json_array_frames, channel.join_ref, "", channel.topic, "postgres_changes",
              "{\"ids\":[" + ids + "],\"data\":" + *slot->second.data + "}")));
  }
}

void ChangeFeed::prune() {
  long long now = steady_seconds();
  if (!marks_.empty() && now - marks_.back().first < 60) return;
  marks_.emplace_back(now, last_seen_);
  // Changes older than about five minutes have been delivered by every process.
  std::int64_t below = 0;
  while (marks_.size() > 1 && now - marks_.front().first >= 300) {
    below = marks_.front().second;
    marks_.erase(marks_.begin());
  }
  if (below > 0)
    database_.write([&](db::Session& session) {
      session.query("DELETE FROM \"_changes\" WHERE id < ?", {below});
    });
}

void ChangeFeed::run() {
  for (;;) {
    std::vector<Subscriber> subscribers;
    {
      std::unique_lock lock(mutex_);
      // Polling once a second also catches writes made by other processes.
      woken_.wait_for(lock, std::chrono::seconds(1), [&] { return pending_ || stopping_; });
      if (stopping_) return;
      pending_ = false;
      subscribers = subscribers_;
    }
    try {
      bool more = true;
      if (subscribers.empty()) {
        // Nobody listens: skip what is there, unless someone joined meanwhile.
        std::int64_t newest = 0;
        database_.read([&](db::Session& session) {
          newest = session.query("SELECT COALESCE(MAX(id), 0) FROM \"_changes\"").integer(0, 0).value_or(0);
        });
        std::lock_guard lock(mutex_);
        if (subscribers_.empty()) {
          last_seen_ = std::max(last_seen_, newest);
          more = false;
        } else {
          subscribers = subscribers_;
        }
      }
      while (more) {
        database_.read([&](db::Session& session) {
          auto rows = session.query(
              "SELECT id, table_name, type, new_row, old_row, committed_at FROM \"_changes\" WHERE id > ? "
              "ORDER BY id LIMIT 500",
              {last_seen_});
          more = rows.rows.size() == 500;
          // Subscribers as they stand now that the rows are read: one who joined before the
          // read gets its changes here, one who joins after it gets them in the next round.
          {
            std::lock_guard lock(mutex_);
            subscribers = subscribers_;
          }
          CurrentCallers callers(session);
          for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            Change change{rows.integer(i, 0).value_or(0), rows.text(i, 1).value_or(""),
                          rows.text(i, 2).value_or(""), rows.text(i, 3), rows.text(i, 4),
                          rows.text(i, 5).value_or("")};
            try {
              deliver(session, change, subscribers, callers);
            } catch (const std::exception& error) {
              log::line("feed", "Änderung " + std::to_string(change.id) + " nicht verteilt: " + error.what());
            }
            last_seen_ = change.id;
          }
        });
      }
      prune();
    } catch (const std::exception& error) {
      log::line("feed", std::string("Änderungen nicht verteilt: ") + error.what());
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
}

}  // namespace brixel::feed
