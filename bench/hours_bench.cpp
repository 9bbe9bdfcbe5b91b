// Measuring tool for the hours figures of bench/run.sh: a crew save of 30 people with three
// entries each through save_day_for_users, and one month of 50 people (about 3 000 entries)
// as the Operations list reads it, each against the same statements on the raw engine.
//
//   hours_bench seed --data-dir D [--db URL]                  (prints shell assignments)
//   hours_bench run --data-dir D --port P --org O --user U --people A,B,... --key K --token T
//                   --out FILE [--rounds N] [--db URL] [--server-pid PID]
//
// Besides wall time, the month list reports CPU time: the server's (all its threads, with
// --server-pid) and, on SQLite, the raw engine's (the bench thread). On a shared machine wall
// time mostly measures waiting for a core; CPU time is what the request costs.

#include <boost/json.hpp>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <tuple>
#include <utility>

#include "bench_tools.hpp"
#include "schema/values.hpp"

namespace {

using namespace brixel::bench;
namespace db = brixel::db;

constexpr int people_count = 50, crew_size = 30, entries_per_day = 3;
constexpr const char* month_first = "2026-03-01";
constexpr const char* month_last = "2026-03-31";
constexpr double budget_seconds = 600;  // the rounds asked for, however long they take

const char* const insert_entry_sql =
    "INSERT INTO time_entries (id, organization_id, user_id, date, from_time, to_time, pause_min, site, note, "
    "taetigkeit, created_by, created_at, modified_by, modified_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?)";

struct Slot {
  const char* from;
  const char* to;
  std::int64_t pause;
};
constexpr Slot slots[entries_per_day] = {{"07:00", "10:00", 15}, {"10:00", "13:00", 0}, {"13:30", "16:30", 15}};

std::string day_of(const char* month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%s-%02d", month, day);
  return text;
}

// One organisation, 50 people (the first is the admin) and three entries for each of them on
// every weekday of March 2026.
int seed(const Args& args) {
  std::string org = brixel::crypto::random_uuid();
  std::vector<std::string> people;
  for (int i = 0; i < people_count; ++i) people.push_back(brixel::crypto::random_uuid());
  const std::string stamp = "2026-01-01 06:00:00+00";
  auto engine = open_engine(args);
  engine->write([&](db::Session& session) {
    session.query("INSERT INTO organizations (id, name, owner_id, invite_code, created_at) VALUES (?, ?, ?, ?, ?)",
                  {org, std::string("Zimmerei Stunden"), people[0], "HOURS-" + org.substr(0, 8), stamp});
    for (int i = 0; i < people_count; ++i) {
      session.query("INSERT INTO auth_users (id, email, created_at, updated_at) VALUES (?, ?, ?, ?)",
                    {people[i], people[i] + "@bench.example", stamp, stamp});
      session.query("INSERT INTO profiles (id, organization_id, name, role, created_at) VALUES (?, ?, ?, ?, ?)",
                    {people[i], org, "Person " + std::to_string(i), std::string(i == 0 ? "admin" : "member"), stamp});
    }
    for (int day = 1; day <= 31; ++day) {
      int weekday = (day + 6) % 7;  // 1 March 2026 is a Sunday: 0 = Sunday
      if (weekday == 0 || weekday == 6) continue;
      for (const auto& person : people)
        for (const auto& slot : slots)
          session.query(insert_entry_sql, {brixel::crypto::random_uuid(), org, person, day_of("2026-03", day),
                                           std::string(slot.from), std::string(slot.to), slot.pause,
                                           std::string("Neubau Lindenstraße 4"), person, stamp, db::Null{},
                                           db::Null{}});
    }
  });
  std::string crew;
  for (int i = 0; i < crew_size; ++i) crew += (i ? "," : "") + people[i];
  std::cout << "HOURS_ORG='" << org << "'\nHOURS_USER='" << people[0] << "'\nHOURS_PEOPLE='" << crew
            << "'\nHOURS_TOKEN='" << access_token(args.get("data-dir"), people[0]) << "'\n";
  return 0;
}

// CPU milliseconds all threads of a process have used so far (first field of each schedstat).
double process_cpu_ms(const std::string& pid) {
  double ns = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    double on_cpu = 0;
    if (stat >> on_cpu) ns += on_cpu;
  }
  return ns / 1e6;
}

double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr std::size_t warmup_rounds = 2;

// CPU time per round of the server's step (all its threads, when its pid is known) and of the
// raw step (the bench thread; only on SQLite, where the engine runs in this thread).
struct CpuTimes {
  std::string pid;
  bool sqlite;
  std::vector<double> server, raw;

  template <class Work>
  void on_server(std::size_t round, Work work) {
    if (pid.empty()) return work();
    measure(server, round, [&] { return process_cpu_ms(pid); }, work);
  }
  template <class Work>
  void on_raw(std::size_t round, Work work) {
    if (!sqlite) return work();
    measure(raw, round, thread_cpu_ms, work);
  }
  // Medians in ms, 0 for what was not measured; one line of output when anything was.
  std::pair<double, double> report() const {
    double s = server.empty() ? 0 : median(server), r = raw.empty() ? 0 : median(raw);
    if (s > 0 && r > 0) std::printf("  CPU time: server (all threads) median %.3f ms, raw engine %.3f ms, ratio %.2fx\n", s, r, s / r);
    else if (s > 0) std::printf("  CPU time: server (all threads) median %.3f ms\n", s);
    return {s, r};
  }

 private:
  template <class Read, class Work>
  static void measure(std::vector<double>& into, std::size_t round, Read read, Work work) {
    double before = read();
    work();
    if (round >= warmup_rounds) into.push_back(read() - before);
  }
};

CpuTimes cpu_times(const Args& args) { return {args.get("server-pid", ""), args.get("db", "").empty(), {}, {}}; }

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> out;
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    out.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

struct Figures {
  double server_ms, raw_ms;
  std::size_t samples;
  double server_cpu_ms = 0, raw_cpu_ms = 0;
};

Figures report(const char* what, std::vector<double> server, std::vector<double> raw, const char* raw_label,
               const CpuTimes& cpu) {
  Figures f{median(server), median(raw), server.size()};
  std::printf("%s, %zu samples each\n  server (HTTP): median %.3f ms, p90 %.3f ms\n  %s: median %.3f ms\n"
              "  ratio server / raw: %.2fx\n",
              what, f.samples, f.server_ms, percentile(server, 0.9), raw_label, f.raw_ms, f.server_ms / f.raw_ms);
  std::tie(f.server_cpu_ms, f.raw_cpu_ms) = cpu.report();
  return f;
}

// Crew saves on distinct days of April (server) and May (raw): 30 people x 3 entries, one
// summary change row.
Figures crew(const Args& args, Client& client, db::Database& engine, int rounds) {
  std::string org = args.get("org"), user = args.get("user");
  std::vector<std::string> people = split(args.get("people"));
  CpuTimes cpu = cpu_times(args);
  auto server_save = [&](std::size_t round) {
    boost::json::array entries;
    for (const auto& slot : slots)
      entries.push_back({{"id", brixel::crypto::random_uuid()}, {"from_time", slot.from}, {"to_time", slot.to},
                         {"pause_min", slot.pause}, {"site", "Halle Nord"}});
    boost::json::array users;
    for (const auto& person : people) users.emplace_back(person);
    boost::json::object call{{"p_date", day_of("2026-04", 1 + round % 28)}, {"p_entries", entries},
                             {"p_user_ids", users}, {"p_skip_existing", false}};
    bhttp::response<bhttp::string_body> response;
    cpu.on_server(round, [&] {
      response = client.post("/rest/v1/rpc/save_day_for_users", args.get("key"), args.get("token"),
                             boost::json::serialize(call));
    });
    if (response.result_int() != 200)
      throw std::runtime_error("crew save answered " + std::to_string(response.result_int()) + ": " +
                               response.body().substr(0, 300));
  };
  auto raw_save = [&](std::size_t round) {
    std::string now = brixel::schema::now_timestamp(), date = day_of("2026-05", 1 + round % 28);
    auto insert_day = [&](db::Session& session) {
      for (const auto& person : people)
        for (const auto& slot : slots)
          session.query(insert_entry_sql, {brixel::crypto::random_uuid(), org, person, date, std::string(slot.from),
                                           std::string(slot.to), slot.pause, std::string("Halle Nord"), user, now, user,
                                           now});
      session.query("INSERT INTO time_entry_changes (id, organization_id, changed_by, date, old_values, new_values, "
                    "created_at) VALUES (?, ?, ?, ?, '{}', ?, ?)",
                    {brixel::crypto::random_uuid(), org, user, date, std::string(R"({"action":"kolonne_stempeln"})"), now});
    };
    cpu.on_raw(round, [&] { engine.write(insert_day); });
  };
  auto ms = timed_rounds({server_save, raw_save}, warmup_rounds, static_cast<std::size_t>(rounds) - warmup_rounds,
                         budget_seconds);
  return report("Crew save, 30 people x 3 entries (save_day_for_users)", ms[0], ms[1],
                "raw engine, the same 91 inserts in one transaction", cpu);
}

// The Operations list of March for the organisation: every live entry with the person's name.
Figures month(const Args& args, Client& client, int rounds) {
  std::string query_string = "select=*,profiles(name)&organization_id=eq." + args.get("org") +
                             "&date=gte." + month_first + "&date=lte." + month_last +
                             "&deleted_at=is.null&order=date.desc,id.asc";
  // The statement as the server builds it: the caller's rights read from the profile in it.
  brixel::api::Caller caller;
  caller.authenticated = true;
  caller.user_id = args.get("user");
  caller.profile_in_statement = true;
  std::unique_ptr<RawPage> raw = open_raw(args, Planner(args, caller).select("time_entries", query_string));
  std::string target = "/rest/v1/time_entries?" + query_string;
  std::string body;
  std::size_t checksum = 0, expected = 0, rows = 0;
  CpuTimes cpu = cpu_times(args);
  auto server_list = [&](std::size_t round) {
    cpu.on_server(round, [&] { body = client.read(target, args.get("key"), args.get("token")); });
  };
  auto raw_list = [&](std::size_t round) { cpu.on_raw(round, [&] { rows = raw->run(checksum); }); };
  auto same_rows = [&](std::size_t round) {
    std::size_t listed = boost::json::parse(body).as_array().size();
    if (round == 0) expected = rows;
    if (listed != expected || rows != expected || rows < 2500)
      throw std::runtime_error("month list: HTTP " + std::to_string(listed) + " rows, raw " + std::to_string(rows));
  };
  auto ms = timed_rounds({server_list, raw_list}, warmup_rounds, static_cast<std::size_t>(rounds) - warmup_rounds,
                         budget_seconds, same_rows);
  std::printf("Operations month list: %zu entries of 50 people with their names\n", expected);
  return report("  one request", ms[0], ms[1], "raw engine, the same statement prepared", cpu);
}

int run(const Args& args) {
  int rounds = std::stoi(args.get("rounds", "22"));
  Client client(args.port());
  auto engine = open_engine(args);
  Figures c = crew(args, client, *engine, rounds);
  Figures m = month(args, client, rounds);
  std::ofstream out(args.get("out"));
  char text[512];
  std::snprintf(text, sizeof text,
                "CREW_SERVER_MS=%.3f\nCREW_RAW_MS=%.3f\nCREW_RATIO=%.2f\nCREW_SERVER_CPU_MS=%.3f\nCREW_RAW_CPU_MS=%.3f\n"
                "MONTH_SERVER_MS=%.3f\nMONTH_RAW_MS=%.3f\nMONTH_RATIO=%.2f\nMONTH_SERVER_CPU_MS=%.3f\n"
                "MONTH_RAW_CPU_MS=%.3f\n",
                c.server_ms, c.raw_ms, c.server_ms / c.raw_ms, c.server_cpu_ms, c.raw_cpu_ms, m.server_ms, m.raw_ms,
                m.server_ms / m.raw_ms, m.server_cpu_ms, m.raw_cpu_ms);
  out << text;
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: hours_bench seed|run [--option value]...\n";
    return 2;
  }
  std::string command = argv[1];
  try {
    Args args(argc, argv, 2);
    if (command == "seed") return seed(args);
    if (command == "run") return run(args);
    std::cerr << "unknown command " << command << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "hours_bench " << command << ": " << error.what() << "\n";
    return 1;
  }
}
