// Measuring tool for bench/run.sh: the project store's initial load as the app makes it
// (projects with their four child lists embedded, then folders, tags, tag assignments, pins
// and hints, each paged by 1000), through HTTP against the raw engine running the same SQL.
// The organisation and its admin come from `data_api seed`; the server must be down while
// seeding.
//
//   project_load seed --data-dir D --org O --user U [--db URL]
//   project_load measure --port P --org O --user U --key K --token T --out FILE [--data-dir D]
//                        [--seconds S] [--db URL]

#include <boost/json.hpp>
#include <cstdio>
#include <iostream>
#include <memory>

#include "bench_tools.hpp"
#include "product/projects/pseudo_project.hpp"
#include "util/crypto.hpp"

namespace {

using namespace brixel::bench;
namespace db = brixel::db;

// Each of the four embedded child lists gets children_per_list rows spread round-robin over the
// projects, so 5000 rows over 2000 projects give each project two or three rows per list; hints
// use the same child-list builder with only 1000 rows.
constexpr int projects = 2000, children_per_list = 5000, folders = 200, tags = 20, pins = 50, hints = 1000;
// plan_requests stops a list at the first page with fewer rows than this, so a list of exactly
// 1000 rows costs one more, empty request.
constexpr std::size_t page_size = 1000;

// Many rows per statement: PostgreSQL would otherwise spend the seeding in round trips.
void insert_rows(db::Session& session, const std::string& table, const std::vector<std::string>& columns,
                 std::vector<db::Params> rows) {
  // Comma-joined column list, e.g. {"id", "name"} gives "id, name".
  std::string names;
  for (const auto& column : columns) names += (names.empty() ? "" : ", ") + column;
  // Rows go in batches of 200, one INSERT each, so 5000 child rows take 25 statements; each row
  // must hold as many values as there are columns, because the placeholder group is built from the
  // row's own size.
  for (std::size_t first = 0; first < rows.size(); first += 200) {
    std::string values;
    db::Params params;
    for (std::size_t r = first; r < std::min(rows.size(), first + 200); ++r) {
      std::string marks;
      // Values are moved out of the by-value rows into params in row order, which keeps the
      // placeholders and the parameters aligned.
      for (auto& value : rows[r]) {
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(std::move(value));
      }
      // Builds "(?, ?), (?, ?)" for a batch of two rows with two columns.
      values += (values.empty() ? "(" : ", (") + marks + ")";
    }
    // Table and column names are pasted into the SQL text; only the values travel as parameters.
    session.query("INSERT INTO " + table + " (" + names + ") VALUES " + values, params);
  }
}

// A stored timestamp `minutes` after the start of 2024.
std::string minute(int minutes) {
  // Months are 28-day blocks and days wrap at 28, so every produced date exists; minutes = 1000
  // gives month 1, day 1, 16:40, i.e. "2024-01-01T16:40:00+00:00", and past 12 × 28 days the month
  // wraps back to January.
  char text[40];
  std::snprintf(text, sizeof text, "2024-%02d-%02dT%02d:%02d:00+00:00", 1 + minutes / (28 * 1440) % 12,
                1 + minutes / 1440 % 28, minutes / 60 % 24, minutes % 60);
  return text;
}

// Appends each new folder id to ids in row order so later folders and the projects can point at
// them.
std::vector<db::Params> folder_rows(const std::string& org, const std::string& user, std::vector<std::string>& ids) {
  std::vector<db::Params> rows;
  for (int i = 0; i < folders; ++i) {
    ids.push_back(brixel::crypto::random_uuid());
    // The first 20 folders are roots; folder i from 20 on hangs under folder i / 10, e.g. 57 under
    // 5, which already exists because i / 10 < i.
    db::Value parent = i < 20 ? db::Value{db::Null{}} : db::Value{ids[static_cast<std::size_t>(i / 10)]};
    rows.push_back({ids.back(), org, parent, "Ordner " + std::to_string(i), std::int64_t{i % 10}, user, minute(i)});
  }
  return rows;
}

// Needs folder_ids to hold at least 200 ids, so folder_rows must run first; ids receives the
// project ids in row order.
std::vector<db::Params> project_rows(const std::string& org, const std::string& user,
                                     const std::vector<std::string>& folder_ids, std::vector<std::string>& ids) {
  static const char* statuses[] = {"aktiv", "aktiv", "entwurf", "abgeschlossen", "archiviert"};
  std::vector<db::Params> rows;
  for (int i = 0; i < projects; ++i) {
    ids.push_back(brixel::crypto::random_uuid());
    // Every fourth project (i % 4 == 0) has no folder; the rest sit in folder i % 200.
    db::Value folder = i % 4 ? db::Value{folder_ids[static_cast<std::size_t>(i % folders)]} : db::Value{db::Null{}};
    std::string n = std::to_string(i);
    // Statuses cycle through five entries with "aktiv" twice, every third project carries a note,
    // and created_at equals updated_at, seven minutes apart per project.
    rows.push_back({ids.back(), org, user, "Projekt " + n, "Lindenstraße " + n + ", 72070 Tübingen",
                    "Bauherr " + std::to_string(i % 300), std::string("07071 12345"), "bauherr" + n + "@example.test",
                    std::string(statuses[i % 5]), i % 3 ? std::string() : std::string("Zufahrt über den Hof, Kran ab 7 Uhr"),
                    double(40 + i % 200), 120.5, folder, minute(1000 + i * 7), minute(1000 + i * 7)});
  }
  return rows;
}

// 2000 projects, 5000 rows in each of the four embedded lists, folders, tags, pins, hints.
int seed(const Args& args) {
  std::string org = args.get("org"), user = args.get("user");
  auto database = open_engine(args);
  database->write([&](db::Session& session) {
    // All inserts below run inside this one write call, after the pseudo project is created.
    brixel::product::projects::create_pseudo_project(session, org);
    std::vector<std::string> folder_ids, project_ids, tag_ids;
    insert_rows(session, "project_folders",
                {"id", "organization_id", "parent_id", "name", "position", "created_by", "created_at"},
                folder_rows(org, user, folder_ids));
    insert_rows(session, "projects",
                {"id", "organization_id", "created_by", "name", "address", "client", "client_phone", "client_email",
                 "status", "note", "planned_hours", "area_m2", "folder_id", "created_at", "updated_at"},
                project_rows(org, user, folder_ids, project_ids));
    // Maps a counter onto the projects round-robin: child row 4321 goes to project index 321.
    auto project = [&](int k) { return project_ids[static_cast<std::size_t>(k % projects)]; };
    // Each list's rows: id, organisation, project, then `fields(k)`, then author and time.
    auto child_list = [&](const std::string& table, std::vector<std::string> columns, int count, auto&& fields) {
      std::vector<db::Params> rows;
      for (int k = 0; k < count; ++k) {
        // Row layout must match the column list built after the loop: three leading values, the
        // fields, then author and time.
        db::Params row = {brixel::crypto::random_uuid(), org, project(k)};
        for (auto& value : fields(k)) row.push_back(std::move(value));
        row.insert(row.end(), {user, minute(k)});
        rows.push_back(std::move(row));
      }
      // The fixed leading and trailing names are added here so each call lists only its own field
      // columns.
      columns.insert(columns.begin(), {"id", "organization_id", "project_id"});
      columns.insert(columns.end(), {"created_by", "created_at"});
      insert_rows(session, table, columns, std::move(rows));
    };
    child_list("project_todos", {"text", "done"}, children_per_list,
               [](int k) { return db::Params{"Aufgabe " + std::to_string(k), k % 3 == 0}; });
    child_list("project_materials", {"title", "qty", "unit", "done", "location"}, children_per_list, [](int k) {
      return db::Params{std::string("Konstruktionsvollholz 8/16"), double(k % 40), std::string("m"), k % 2 == 0,
                        std::string("benötigt")};
    });
    child_list("project_notes", {"text"}, children_per_list,
               [](int k) { return db::Params{"Notiz zur Baustelle, Nachbar informiert " + std::to_string(k)}; });
    child_list("project_wood_items", {"baumart", "sorte", "gueteklasse", "staerke_cm", "laenge_m", "stueckzahl", "festmeter"},
               children_per_list, [](int k) {
                 return db::Params{std::string("Fichte"), std::string("Stammholz"), std::string("B"), double(20 + k % 30),
                                   4.5, std::int64_t{1 + k % 5}, 0.75};
               });
    // With 1000 rows, hints land only on the first 1000 projects, one each.
    child_list("project_hints", {"text"}, hints,
               [](int) { return db::Params{std::string("Achtung: Stromleitung über der Einfahrt")}; });

    std::vector<db::Params> rows;
    for (int i = 0; i < tags; ++i) {
      tag_ids.push_back(brixel::crypto::random_uuid());
      rows.push_back({tag_ids.back(), org, "Schlagwort " + std::to_string(i), std::string("#3182ce"), std::int64_t{i}, user, minute(i)});
    }
    insert_rows(session, "project_tags", {"id", "organization_id", "name", "color", "position", "created_by", "created_at"},
                std::move(rows));
    rows.clear();
    // Every project gets tag i % 20 and even projects also (i + 7) % 20, which is never the same
    // tag, so 2000 + 1000 = 3000 assignments: project 4 gets tags 4 and 11, project 5 only tag 5.
    for (int i = 0; i < projects; ++i)
      for (int tag : {i % tags, (i + 7) % tags})
        if (tag == i % tags || i % 2 == 0)
          rows.push_back({brixel::crypto::random_uuid(), org, project(i), tag_ids[static_cast<std::size_t>(tag)], minute(i)});
    insert_rows(session, "project_tag_assignments", {"id", "organization_id", "project_id", "tag_id", "created_at"},
                std::move(rows));
    rows.clear();
    // Pins go to projects 0, 37, …, 1813 (49 × 37), all below 2000, so no project is pinned twice.
    for (int i = 0; i < pins; ++i) rows.push_back({brixel::crypto::random_uuid(), user, project(i * 37), org, minute(i)});
    insert_rows(session, "user_pinned_projects", {"id", "user_id", "project_id", "organization_id", "pinned_at"},
                std::move(rows));
  });
  // Runs in its own write after the seeding write so ANALYZE sees the inserted rows.
  database->write([](db::Session& session) { session.execute_script("ANALYZE"); });
  return 0;
}

// One list of the load: its resource and query, paged by 1000.
struct List {
  // The resource name after /rest/v1/, also handed to the planner for the raw statement.
  std::string table;
  std::string query;  // without offset and limit
};

// The projects query embeds the four child lists so one request brings them; each order ends in
// id, so offset paging splits rows deterministically, and pins filter by user, not organisation.
std::vector<List> load_lists(const std::string& org, const std::string& user) {
  std::string in_org = "&organization_id=eq." + org;
  return {{"projects", "select=*,project_todos(*),project_materials(*),project_notes(*),project_wood_items(*)" + in_org +
                           "&deleted_at=is.null&order=created_at.desc,id.desc"},
          {"project_folders", "select=*" + in_org + "&order=position.asc,id.asc"},
          {"project_tags", "select=*" + in_org + "&order=position.asc,id.asc"},
          {"project_tag_assignments", "select=*" + in_org + "&order=id.asc"},
          {"user_pinned_projects", "select=*&user_id=eq." + user + "&order=pinned_at.desc,id.asc"},
          {"project_hints", "select=*" + in_org + "&deleted_at=is.null&order=created_at.desc,id.asc"}};
}

// One request of the load and the same SQL on the raw engine.
struct Request {
  // Full request path including offset and limit.
  std::string target;
  // Row count the server returned while planning; every later raw run must return the same.
  std::size_t rows = 0;
  std::unique_ptr<RawPage> raw;
};

// Page 2 gives "&offset=2000&limit=1000".
std::string paged(const List& list, std::size_t page) {
  return list.query + "&offset=" + std::to_string(page * page_size) + "&limit=" + std::to_string(page_size);
}

// The requests the app makes: each list page by page until a page comes back short.
std::vector<Request> plan_requests(const Args& args, Client& client) {
  // As the server reads: the statement reads the caller's rights from the profile itself.
  brixel::api::Caller caller;
  caller.authenticated = true;
  caller.user_id = args.get("user");
  caller.profile_in_statement = true;
  // The planner turns the same list query into the raw engine's statement for this caller.
  Planner planner(args, caller);
  std::vector<Request> requests;
  for (const auto& list : load_lists(args.get("org"), args.get("user"))) {
    for (std::size_t page = 0;; ++page) {
      Request request;
      request.target = "/rest/v1/" + list.table + "?" + paged(list, page);
      // Throws if the body is not JSON or not an array.
      request.rows = boost::json::parse(client.read(request.target, args.get("key"), args.get("token"))).as_array().size();
      request.raw = open_raw(args, planner.select(list.table, paged(list, page)));
      std::size_t checksum = 0;
      // Planning aborts unless the raw engine returns the server's row count, so both sides
      // measure the same rows.
      if (request.raw->run(checksum) != request.rows)
        throw std::runtime_error(request.target + ": the raw engine reads another number of rows");
      bool last = request.rows < page_size;
      requests.push_back(std::move(request));
      if (last) break;
    }
  }
  return requests;
}

// Planning issues one full load over HTTP before timing starts.
int measure(const Args& args) {
  Client client(args.port());
  std::string key = args.get("key"), token = args.get("token");
  std::vector<Request> requests = plan_requests(args, client);
  std::size_t project_rows = 0, body_bytes = 0, checksum = 0;
  for (const auto& request : requests)
    if (request.target.starts_with("/rest/v1/projects?")) project_rows += request.rows;

  // One load over the keep-alive connection, alternating with the raw engine's.
  auto server_load = [&](std::size_t) {
    // Reset each run, so the printed size is that of the last load.
    body_bytes = 0;
    for (const auto& request : requests) body_bytes += client.read(request.target, key, token).size();
  };
  // checksum keeps adding across all raw runs; only its last three digits are printed.
  auto raw_load = [&](std::size_t) {
    for (const auto& request : requests)
      if (request.raw->run(checksum) != request.rows) throw std::runtime_error("raw engine changed its answer");
  };
  // The time budget defaults to 20 seconds; ms[0] holds the HTTP samples, ms[1] the raw ones.
  auto ms = timed_rounds({server_load, raw_load}, 2, 40, std::stod(args.get("seconds", "20")));
  const auto &http_ms = ms[0], &raw_ms = ms[1];
  // Median and p90 need at least three samples.
  if (http_ms.size() < 3) throw std::runtime_error("too few samples within the time budget");

  double http_median = median(http_ms), raw_median = median(raw_ms), ratio = http_median / raw_median;
  // A non-empty --db picks the PostgreSQL label; otherwise the raw side is labelled SQLite.
  bool postgres = !args.get("db", "").empty();
  // Besides project_rows and the sample count these figures are the seeding constants: 4 × 5000 =
  // 20000 child rows, 2000 + 1000 = 3000 tag assignments.
  std::printf("Project store load: %zu projects with %d child rows embedded, %d folders, %d tags, %d tag assignments, "
              "%d pins, %d hints; %zu samples (checksum %zu)\n",
              project_rows, 4 * children_per_list, folders, tags, projects + projects / 2, pins, hints, http_ms.size(),
              checksum % 1000);
  std::printf("  requests per load: %zu (pages of %zu rows; child lists embedded, none per project)\n",
              requests.size(), page_size);
  std::printf("  HTTP + JSON (keep-alive, %.0f KiB): median %.1f ms, p90 %.1f ms\n",
              static_cast<double>(body_bytes) / 1024, http_median, percentile(http_ms, 0.9));
  std::printf("  %s same SQL: median %.1f ms, p90 %.1f ms\n", postgres ? "raw libpq, prepared," : "raw SQLite in-process,",
              raw_median, percentile(raw_ms, 0.9));
  std::printf("  ratio HTTP / raw: %.2fx\n", ratio);

  // Shell assignments for run.sh; returns 1 if the file could not be written.
  std::ofstream out(args.get("out"));
  char line[256];
  std::snprintf(line, sizeof line, "LOAD_HTTP_MS=%.1f\nLOAD_RAW_MS=%.1f\nLOAD_RATIO=%.2f\nLOAD_REQUESTS=%zu\nLOAD_KIB=%.0f\n",
                http_median, raw_median, ratio, requests.size(), static_cast<double>(body_bytes) / 1024);
  out << line;
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: project_load seed|measure [--option value]...\n";
    return 2;
  }
  std::string command = argv[1];
  try {
    // Options are parsed from argv[2] on; any exception from parsing, seeding or measuring ends
    // with status 1, usage errors with 2.
    Args args(argc, argv, 2);
    if (command == "seed") return seed(args);
    if (command == "measure") return measure(args);
    std::cerr << "unknown command " << command << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "project_load " << command << ": " << error.what() << "\n";
    return 1;
  }
}
