// Measuring tool for bench/run.sh: seeds a database, times a 1000-row page through HTTP
// against the raw engine, and fetches single responses. The script owns the processes.
// With --db URL the database is PostgreSQL (the data directory still holds the keys).
//
//   data_api free-ports N
//   data_api wait --port P --target /health [--seconds S]
//   data_api seed --data-dir D --rows N [--db URL]          (prints shell assignments)
//   data_api fetch --port P --target T --key K --token T --out FILE
//   data_api page --data-dir D --port P --org O --key K --token T --out FILE [--seconds S] [--db URL]

#include <malloc.h>

#include <array>
#include <boost/json.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "bench_tools.hpp"

namespace {

using namespace brixel::bench;

// page checks that both sides return exactly this many rows, so seed must have made at least 1000
// for the organisation.
constexpr std::size_t page_size = 1000;

// ---- free-ports, wait ----

int free_ports(int count) {
  // Port 0 lets the system pick a free port; all acceptors stay bound until return, so the ports
  // printed on one line are distinct, and they are released when the function ends.
  asio::io_context io;
  std::vector<tcp::acceptor> held;
  for (int i = 0; i < count; ++i) {
    held.emplace_back(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::cout << (i ? " " : "") << held.back().local_endpoint().port();
  }
  std::cout << "\n";
  return 0;
}

int wait_ready(const Args& args) {
  // Default 20 seconds. Each try opens a new connection; a refused connect, any other exception or
  // a status other than 200 leads to another try 50 ms later.
  auto deadline = Clock::now() + std::chrono::seconds(std::stoi(args.get("seconds", "20")));
  while (Clock::now() < deadline) {
    try {
      Client client(args.port());
      if (client.get(args.get("target")).result_int() == 200) return 0;
    } catch (const std::exception&) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::cerr << "no answer on port " << args.port() << "\n";
  return 1;
}

// ---- seed ----


std::string date_text(int day_index) {
  // Consecutive calendar days from 2024-01-01 (civil-from-days).
  long z = 19723 + day_index + 719468;  // 19723: days from 1970-01-01 to 2024-01-01
  // Traced from the opening count, day_index 31 gives "2024-02-01" and 59 gives "2024-02-29".
  long era = z / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  long d = doy - (153 * mp + 2) / 5 + 1;
  long m = mp < 10 ? mp + 3 : mp - 9;
  long y = yoe + era * 400 + (m <= 2);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04ld-%02ld-%02ld", y, m, d);
  return buffer;
}

// The rows both engines get: one organisation, its admin and `rows` time entries.
struct SeedData {
  // Fresh ids on every SeedData, so each seed run adds a new organisation and user beside earlier
  // data.
  std::string org = brixel::crypto::random_uuid();
  std::string user = brixel::crypto::random_uuid();
  // The id of row rows / 2 (500 of 1000), set by make_seed; stays empty when rows is 0.
  std::string some_entry;
  std::string stamp = "2024-01-01T06:00:00+00:00";
  // id, organization_id, user_id, date, from_time, to_time, pause_min, site, note, taetigkeit,
  // rapport (empty: NULL), created_by, created_at
  std::vector<std::vector<std::string>> entries;
};

constexpr const char* insert_user_sql =
    "INSERT INTO auth_users (id, email, created_at, updated_at) VALUES (?, ?, ?, ?)";
constexpr const char* insert_org_sql =
    "INSERT INTO organizations (id, name, owner_id, invite_code, created_at) VALUES (?, ?, ?, ?, ?)";
constexpr const char* insert_profile_sql =
    "INSERT INTO profiles (id, organization_id, name, role, created_at) VALUES (?, ?, ?, 'admin', ?)";
constexpr const char* insert_entry_sql =
    "INSERT INTO time_entries (id, organization_id, user_id, date, from_time, to_time, pause_min, site, "
    "note, taetigkeit, rapport, created_by, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// 0-based positions in each entry row, matching its column list and the placeholders: pause_min
// binds as an integer, and only an empty rapport becomes NULL, so an empty note stays empty text.
constexpr std::size_t pause_column = 6, rapport_column = 10;

SeedData make_seed(int rows) {
  SeedData data;
  static const std::array<const char*, 5> sites = {"Neubau Lindenstraße 4", "Dachstuhl Am Anger",
                                                    "Werkstatt", "Carport Müller", "Sanierung Alte Mühle"};
  static const std::array<const char*, 4> activities = {"Abbund", "Montage", "Dachdeckung", "Aufräumen"};
  // i % 3 picks the time slot, with a 30-minute pause only in the first; every 4th row has a note,
  // every 5th a rapport, and the activity changes every 7 rows. Row 7: date_text(2), 12:30 to
  // 16:00, pause 0, "Werkstatt", "Montage", no note, NULL rapport.
  for (int i = 0; i < rows; ++i) {
    std::string id = brixel::crypto::random_uuid();
    if (i == rows / 2) data.some_entry = id;
    // Two or three entries a day.
    std::string date = date_text(i / 3);
    std::string from = i % 3 == 0 ? "07:00" : i % 3 == 1 ? "12:30" : "16:15";
    std::string to = i % 3 == 0 ? "12:00" : i % 3 == 1 ? "16:00" : "18:00";
    std::string note = i % 4 == 0 ? "Material vom Lager geholt, Kran bestellt für Donnerstag" : "";
    std::string rapport = i % 5 == 0 ? R"({"wetter":"sonnig","temperatur":14,"maschinen":["Kran","Hebebühne"]})" : "";
    std::string created = date + "T18:30:00+00:00";
    data.entries.push_back({id, data.org, data.user, date, from, to, std::to_string(i % 3 == 0 ? 30 : 0),
                            sites[static_cast<std::size_t>(i) % sites.size()], note,
                            activities[static_cast<std::size_t>(i / 7) % activities.size()], rapport,
                            data.user, created});
  }
  return data;
}

void seed_sqlite(const std::string& path, const SeedData& data) {
  Sqlite db(path, SQLITE_OPEN_READWRITE);
  // IMMEDIATE takes the write lock at once, and every insert shares this one transaction up to
  // COMMIT.
  db.exec("BEGIN IMMEDIATE");
  db.run(insert_user_sql, {data.user, "chefin@bench.example", data.stamp, data.stamp});
  db.run(insert_org_sql, {data.org, "Zimmerei Bench", data.user, "BENCH-" + data.org.substr(0, 8), data.stamp});
  db.run(insert_profile_sql, {data.user, data.org, "Chefin Bench", data.stamp});
  // Prepared once for all entries and reset before each reuse, each bind replacing the previous
  // row's value.
  sqlite3_stmt* insert = db.prepare(insert_entry_sql);
  for (const auto& values : data.entries) {
    sqlite3_reset(insert);
    for (std::size_t c = 0; c < values.size(); ++c) {
      int index = static_cast<int>(c + 1);
      if (values[c].empty() && c == rapport_column) sqlite3_bind_null(insert, index);
      else if (c == pause_column) sqlite3_bind_int(insert, index, std::stoi(values[c]));
      else sqlite3_bind_text(insert, index, values[c].data(), static_cast<int>(values[c].size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(insert) != SQLITE_DONE) {
      std::string message = sqlite3_errmsg(db.get());
      sqlite3_finalize(insert);
      throw std::runtime_error("seeding time_entries: " + message);
    }
  }
  sqlite3_finalize(insert);
  db.exec("COMMIT");
  // After the commit, so the query planner has statistics on the new rows before anything is
  // timed.
  db.exec("ANALYZE");
}

// Through the server's own engine, so the columns get PostgreSQL's types (uuid, date,
// timestamptz, jsonb) from the schema the server created.
void seed_postgres(const std::string& url, const SeedData& data) {
  auto db = brixel::db::open_postgres(url, 1);
  // The whole seed is one write transaction; ANALYZE follows in a second one.
  db->write([&](brixel::db::Session& session) {
    session.query(insert_user_sql, {data.user, std::string("chefin@bench.example"), data.stamp, data.stamp});
    session.query(insert_org_sql, {data.org, std::string("Zimmerei Bench"), data.user,
                                   "BENCH-" + data.org.substr(0, 8), data.stamp});
    session.query(insert_profile_sql, {data.user, data.org, std::string("Chefin Bench"), data.stamp});
    for (const auto& values : data.entries) {
      brixel::db::Params params;
      for (std::size_t c = 0; c < values.size(); ++c) {
        // The same mapping as seed_sqlite as typed values: empty rapport as Null, pause_min as a
        // 64-bit integer, every other column as text.
        if (values[c].empty() && c == rapport_column) params.emplace_back(brixel::db::Null{});
        else if (c == pause_column) params.emplace_back(static_cast<std::int64_t>(std::stoi(values[c])));
        else params.emplace_back(values[c]);
      }
      session.query(insert_entry_sql, params);
    }
  });
  db->write([](brixel::db::Session& session) { session.execute_script("ANALYZE"); });
}

int seed(const Args& args) {
  std::string dir = args.get("data-dir");
  SeedData data = make_seed(std::stoi(args.get("rows")));
  std::string url = args.get("db", "");
  // --data-dir is needed with either engine, since the token and the publishable key are read from
  // it.
  if (url.empty()) seed_sqlite(dir + "/brixel.db", data);
  else seed_postgres(url, data);

  // Single-quoted NAME='value' lines for the script to evaluate; the token belongs to the seeded
  // user.
  std::cout << "ORG='" << data.org << "'\nUSER_ID='" << data.user << "'\nENTRY_ID='" << data.some_entry
            << "'\nTOKEN='" << access_token(dir, data.user) << "'\nKEY='"
            << read_first_line(dir + "/publishable_key") << "'\n";
  return 0;
}

// ---- fetch ----

int fetch(const Args& args) {
  Client client(args.port());
  // key and token default to empty, and Client then leaves those headers out.
  auto response = client.get(args.get("target"), args.get("key", ""), args.get("token", ""));
  if (response.result_int() != 200) {
    std::cerr << "GET " << args.get("target") << " answered " << response.result_int() << ": "
              << response.body() << "\n";
    return 1;
  }
  // Binary, so the body's bytes reach the file unchanged; 1 is returned when writing failed.
  std::ofstream out(args.get("out"), std::ios::binary);
  out << response.body();
  return out ? 0 : 1;
}

// ---- page ----


int page(const Args& args) {
  // The server's allocator settings (server/src/main.cpp), so the in-process layers run as
  // they do inside the server instead of mapping and faulting in each page's buffer anew.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
  // Three rows share each date, so ordering ends in id to fix their order; HTTP, the raw engine
  // and the layers then read the same 1000 rows in the same sequence.
  std::string query_string = "select=*&organization_id=eq." + args.get("org") +
                             "&order=date.asc,id.asc&limit=" + std::to_string(page_size);
  std::string target = "/rest/v1/time_entries?" + query_string;
  std::string url = args.get("db", "");

  // Built for the seeded admin, printed, then run by both the raw engine and the in-process
  // layers, so all three sides use one SQL text.
  auto plan = Planner(args, admin_caller(args)).select("time_entries", query_string);
  std::cout << "SQL: " << plan.sql << "\n";
  std::unique_ptr<RawPage> raw = open_raw(args, plan);
  // The server's own layers without HTTP: pooled read transaction, rows streamed into JSON.
  std::unique_ptr<brixel::db::Database> layers = open_engine(args);
  // Returns only the JSON's length, which the check below compares with the HTTP body.
  auto run_layers = [&] {
    std::size_t bytes = 0;
    layers->read([&](brixel::db::Session& session) {
      std::string body;
      brixel::rest::write_rows_json(session, plan, body);
      bytes = body.size();
    });
    return bytes;
  };

  Client client(args.port());
  std::string key = args.get("key"), token = args.get("token");
  std::size_t checksum = 0;

  // Both sides must see the same page before anything is timed.
  std::string first = client.read(target, key, token);
  std::size_t http_rows = boost::json::parse(first).as_array().size();
  std::size_t raw_rows = raw->run(checksum);
  // Also fails when the organisation holds fewer than 1000 rows.
  if (http_rows != page_size || raw_rows != page_size)
    throw std::runtime_error("expected " + std::to_string(page_size) + " rows, HTTP gave " +
                             std::to_string(http_rows) + ", raw engine " + std::to_string(raw_rows));
  std::size_t body_bytes = first.size();
  // Only lengths are compared, not the bytes.
  if (run_layers() != body_bytes) throw std::runtime_error("write_rows_json differs from the HTTP body");

  // Each round runs HTTP, then raw, then the layers: 20 warmup rounds and up to 300 kept within
  // --seconds, default 20.
  auto ms = timed_rounds(
      {[&](std::size_t) {
         if (client.read(target, key, token).size() != body_bytes)
           throw std::runtime_error("page request changed its answer");
       },
       [&](std::size_t) {
         if (raw->run(checksum) != page_size) throw std::runtime_error("raw engine changed its answer");
       },
       [&](std::size_t) { run_layers(); }},
      20, 300, std::stod(args.get("seconds", "20")));
  const auto &http_ms = ms[0], &raw_ms = ms[1], &layers_ms = ms[2];
  // Fewer than 10 kept rounds, under 30 rounds in all, is a failed measurement.
  if (http_ms.size() < 10) throw std::runtime_error("too few samples within the time budget");

  double http_median = median(http_ms), raw_median = median(raw_ms);
  // An HTTP median of 3.0 ms over a raw median of 2.0 ms prints 1.50x.
  double ratio = http_median / raw_median;
  // Printed modulo 1000: a short figure that still depends on every value the raw runs read.
  std::printf("1000-row page of time_entries, %zu samples each (checksum %zu)\n", http_ms.size(), checksum % 1000);
  std::printf("  HTTP + JSON (keep-alive, full body %.0f KiB): median %.3f ms, p90 %.3f ms\n",
              static_cast<double>(body_bytes) / 1024, http_median, percentile(http_ms, 0.9));
  std::printf("  %s median %.3f ms, p90 %.3f ms\n",
              url.empty() ? "raw SQLite, same SQL in-process:          " : "raw libpq, same SQL prepared (text mode): ",
              raw_median, percentile(raw_ms, 0.9));
  std::printf("  breakdown: server layers in-process (read, rows streamed into JSON): median %.3f ms\n",
              median(layers_ms));
  std::printf("  ratio HTTP / raw: %.2fx (target <= 1.5x)\n", ratio);

  // KEY=value lines for the script; 1 is returned when the file could not be written.
  std::ofstream out(args.get("out"));
  char line[256];
  std::snprintf(line, sizeof line, "PAGE_HTTP_MS=%.3f\nPAGE_RAW_MS=%.3f\nPAGE_LAYERS_MS=%.3f\nPAGE_RATIO=%.2f\nPAGE_SAMPLES=%zu\nPAGE_KIB=%.0f\n",
                http_median, raw_median, median(layers_ms), ratio, http_ms.size(), static_cast<double>(body_bytes) / 1024);
  out << line;
  return out ? 0 : 1;
}

}  // namespace

// Exit codes: 2 for usage or an unknown command, 1 for any exception, else the command's own
// result.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: data_api free-ports|wait|seed|fetch|page [--option value]...\n";
    return 2;
  }
  std::string command = argv[1];
  try {
    // free-ports takes a plain positional count, default 1, so it is handled before options are
    // parsed.
    if (command == "free-ports") return free_ports(argc > 2 ? std::stoi(argv[2]) : 1);
    Args args(argc, argv, 2);
    if (command == "wait") return wait_ready(args);
    if (command == "seed") return seed(args);
    if (command == "fetch") return fetch(args);
    if (command == "page") return page(args);
    std::cerr << "unknown command " << command << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "data_api " << command << ": " << error.what() << "\n";
    return 1;
  }
}
