// libFuzzer target for the query-string parser.
//
// Build and run (not part of the CMake build):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I server/src \
//     server/fuzz/query_fuzz.cpp server/src/rest/query.cpp server/src/rest/query_filter.cpp \
//     server/src/rest/query_select.cpp -o /tmp/query_fuzz
//   mkdir -p /tmp/query_corpus && /tmp/query_fuzz -max_total_time=60 -max_len=4096 /tmp/query_corpus
// (needs the Debian packages clang and libclang-rt-14-dev)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rest/query.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)brixel::rest::parse_query(text);
  // The single-piece parsers see the raw bytes too, so their grammar is reached without
  // percent-encoding getting in the way.
  (void)brixel::rest::parse_select(text);
  (void)brixel::rest::parse_order(text);
  (void)brixel::rest::parse_logic(text, true, false);
  (void)brixel::rest::parse_filter("c", text);
  return 0;
}
