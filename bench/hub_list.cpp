// Measuring tool for the project hub's list in core, natively: filter, sort and group of 2 000
// projects in 200 folders. Writes the input it measured to FILE, so hub_list_wasm.mjs runs the
// very same input through the WebAssembly build.
//
//   hub_list FILE [ROUNDS]      (prints shell assignments)

#include <cstdio>
#include <fstream>
#include <string>

#include "bench_tools.hpp"
#include "brixel/json/json.hpp"
#include "brixel/projecthub/hub_list.hpp"

namespace {

using namespace brixel::bench;

constexpr int projects = 2000, folders = 200, tags = 20;
const char* const statuses[] = {"aktiv", "aktiv", "aktiv", "abgeschlossen", "archiviert", "entwurf"};
const char* const names[] = {"Dach", "Carport", "Äpfelhof", "Scheune", "Zimmerei", "Balkon", "Garage", "Anbau"};

std::string id(const char* kind, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s-%05d", kind, n);
  return buf;
}

// Folders in ten trees of depth up to four; tags on two of three projects; 50 pins.
std::string input(const std::string& sortBy, const std::string& groupBy, const std::string& folderId) {
  std::string out = "{\"projects\":[";
  for (int i = 0; i < projects; ++i) {
    long long created = 1'700'000'000'000LL + i * 7'200'000LL;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%s{\"id\":\"%s\",\"name\":\"%s %d\",\"client\":\"%s\",\"address\":\"Straße %d, %05d Ort\","
                  "\"status\":\"%s\",\"folderId\":%s,\"tagIds\":[%s],\"createdAt\":%lld,\"updatedAt\":%lld,"
                  "\"createdMonth\":\"%04d-%02d\",\"isSystemDefault\":false}",
                  i ? "," : "", id("p", i).c_str(), names[i % 8], i, i % 5 ? ("Kunde " + std::to_string(i % 300)).c_str() : "",
                  i, 10000 + i, statuses[i % 6], i % 9 ? ("\"" + id("f", i % folders) + "\"").c_str() : "null",
                  i % 3 ? ("\"" + id("t", i % tags) + "\"").c_str() : "", created, created + (i * 7919 % 1000) * 60'000LL,
                  2023 + i / 1000, 1 + i % 12);
    out += buf;
  }
  out += "],\"folders\":[";
  for (int f = 0; f < folders; ++f) {
    std::string parent = f % 20 < 10 ? "null" : "\"" + id("f", f - 10) + "\"";
    out += (f ? ",{" : "{") + std::string("\"id\":\"") + id("f", f) + "\",\"parentId\":" + parent +
           ",\"name\":\"Ordner " + std::to_string(f) + "\"}";
  }
  out += "],\"tags\":[";
  for (int t = 0; t < tags; ++t)
    out += (t ? ",{" : "{") + std::string("\"id\":\"") + id("t", t) + "\",\"name\":\"" +
           (t == 0 ? "Prio hoch" : "Tag " + std::to_string(t)) + "\"}";
  out += "],\"pinnedIds\":[";
  for (int p = 0; p < 50; ++p) out += (p ? ",\"" : "\"") + id("p", p * 37) + "\"";
  out += "],\"bedarfIds\":[],\"filter\":{\"office\":true,\"isAdmin\":true,\"status\":\"alle\",\"search\":\"\",\"tagIds\":[],"
         "\"folderId\":" + (folderId.empty() ? std::string("null") : "\"" + folderId + "\"") +
         ",\"sortBy\":\"" + sortBy + "\",\"groupBy\":\"" + groupBy + "\"}}";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hub_list FILE [ROUNDS]\n");
    return 2;
  }
  int rounds = argc > 2 ? std::stoi(argv[2]) : 30;
  // The heaviest everyday view: by name, grouped by folder (every folder shown).
  std::string text = input("name", "ordner", "");
  std::ofstream(argv[1], std::ios::binary) << text;
  std::vector<double> times, reading;
  std::size_t shown = 0;
  for (int r = 0; r < rounds; ++r) {
    auto start = Clock::now();
    auto input = brixel::projecthub::hubEingabeAusJson(brixel::json::parse(text).value_or(brixel::json::Value{}));
    reading.push_back(milliseconds(Clock::now() - start));
    auto list = brixel::projecthub::hubListe(input);
    times.push_back(milliseconds(Clock::now() - start));
    shown = list.ids.size() + list.groups.size();
  }
  std::printf("hub_native_ms=%.3f\nhub_native_read_ms=%.3f\nhub_entries=%zu\nhub_bytes=%zu\n", median(times),
              median(reading), shown, text.size());
  return shown > 0 ? 0 : 1;
}
