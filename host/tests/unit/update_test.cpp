#include "update/manifest.hpp"
#include "update/semver.hpp"
#include "update/updater.hpp"

#include "signing.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace brixel::host {
namespace {

namespace fs = std::filesystem;
using testing::KeyPair;

TEST(SemVer, OrdersVersionsByPrecedence) {
  // Each row: lower < higher.
  const std::pair<const char*, const char*> ordered[] = {
      {"1.0.7", "1.0.8"},          {"1.0.7", "1.1.0"},        {"1.9.9", "2.0.0"},
      {"1.0.9", "1.0.10"},         {"1.0.8-beta", "1.0.8"},   {"1.0.8-alpha", "1.0.8-beta"},
      {"1.0.8-beta.2", "1.0.8-beta.11"}, {"1.0.8-1", "1.0.8-alpha"}, {"1.0.8-beta", "1.0.8-beta.1"},
  };
  for (const auto& [lower, higher] : ordered) {
    SCOPED_TRACE(std::string(lower) + " < " + higher);
    auto a = parse_semver(lower), b = parse_semver(higher);
    ASSERT_TRUE(a && b);
    EXPECT_LT(compare(*a, *b), 0);
    EXPECT_GT(compare(*b, *a), 0);
  }
  EXPECT_EQ(compare(*parse_semver("v1.0.7"), *parse_semver("1.0.7+build.5")), 0);
  for (const char* bad : {"", "1.0", "1.0.7.1", "01.0.7", "1.0.x", "1.0.7-", "1.0.7-beta..1", "1.0.7-01"}) {
    EXPECT_FALSE(parse_semver(bad)) << bad;
  }
}

TEST(Manifest, PicksThePlatformEntryAndComparesVersions) {
  const auto keys = platform_keys("linux", "x86_64", "executable");
  EXPECT_EQ(keys, (std::vector<std::string>{"linux-x86_64", "linux-x86_64-executable"}));
  auto manifest = [](const std::string& version, const std::string& platforms) {
    return R"({"version":")" + version + R"(","notes":"Neu","pub_date":"2025-01-02T03:04:05Z","platforms":{)" +
           platforms + "}}";
  };
  const std::string entry = R"({"url":"https://x/a","signature":"c2ln"})";

  auto offer = read_manifest(manifest("1.0.8", R"("linux-x86_64":)" + entry), "1.0.7", keys);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->version, "1.0.8");
  EXPECT_EQ(offer->notes, "Neu");
  EXPECT_EQ(offer->entry.url, "https://x/a");
  EXPECT_EQ(offer->entry.signature, "c2ln");
  // The installer-kind key is the fallback; other platforms are ignored.
  auto fallback = read_manifest(
      manifest("v2.0.0", R"("windows-x86_64":{"url":"w","signature":"s"},"linux-x86_64-executable":)" + entry),
      "1.0.7", keys);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->version, "2.0.0");
  EXPECT_EQ(fallback->entry.url, "https://x/a");

  EXPECT_FALSE(read_manifest(manifest("1.0.7", R"("linux-x86_64":)" + entry), "1.0.7", keys));
  EXPECT_FALSE(read_manifest(manifest("1.0.6", R"("linux-x86_64":)" + entry), "1.0.7", keys));

  const std::string broken[] = {
      "", "not json", "[]", R"({"platforms":{}})", manifest("eins", R"("linux-x86_64":)" + entry),
      manifest("1.0.8", R"("linux-x86_64":{"url":"https://x/a"})"),
  };
  for (const auto& text : broken) {
    SCOPED_TRACE(text);
    try {
      read_manifest(text, "1.0.7", keys);
      ADD_FAILURE() << "accepted";
    } catch (const UpdateError& e) {
      EXPECT_STREQ(e.what(), "Could not fetch a valid release JSON from the remote");
    }
  }
  try {
    read_manifest(manifest("1.0.8", R"("windows-x86_64":)" + entry), "1.0.7", keys);
    ADD_FAILURE() << "accepted a manifest without this platform";
  } catch (const UpdateError& e) {
    EXPECT_NE(std::string(e.what()).find("`linux-x86_64`"), std::string::npos) << e.what();
  }
}

// A small HTTP/1.1 server on loopback that serves fixed bodies by path.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::map<std::string, std::string> routes) : routes_(std::move(routes)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("loopback server");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    stopping_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void set(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(body);
  }

 private:
  void serve() {
    while (!stopping_) {
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      std::istringstream line(request);
      std::string method, path;
      line >> method >> path;
      std::string response;
      {
        std::lock_guard lock(mutex_);
        auto it = routes_.find(path);
        std::string body = it == routes_.end() ? "not found" : it->second;
        response = std::string("HTTP/1.1 ") + (it == routes_.end() ? "404 Not Found" : "200 OK") +
                   "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      }
      for (std::size_t sent = 0; sent < response.size();) {
        ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  std::map<std::string, std::string> routes_;
  std::mutex mutex_;
  int fd_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Updater, InstallsAGoodPackageAndRefusesABadOneOverHttp) {
  KeyPair keys = KeyPair::generate();
  KeyPair intruder = KeyPair::generate();
  fs::path dir = fs::temp_directory_path() / ("brixel-update-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path executable = dir / "brixel-desktop";
  std::ofstream(executable) << "old program";
  fs::permissions(executable, fs::perms::owner_all);

  const std::string package = "new program\n";
  const std::vector<std::uint8_t> bytes(package.begin(), package.end());
  LoopbackServer server({{"/pkg", package}});
  auto publish = [&](const std::string& version, const std::string& signature) {
    server.set("/desktop/latest.json", R"({"version":")" + version + R"(","platforms":{"linux-x86_64":{"url":")" +
                                           server.url("/pkg") + R"(","signature":")" + signature + R"("}}})");
  };
  Updater updater({server.url("/desktop/latest.json"), keys.public_key_setting(), "1.0.7",
                   platform_keys("linux", "x86_64", "executable"), executable});

  auto unchanged = [&] {
    EXPECT_EQ(read_file(executable), "old program");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  };

  publish("1.0.7", keys.sign(bytes));
  EXPECT_FALSE(updater.check());

  for (const auto& bad : {intruder.sign(bytes), keys.sign({'x'}), std::string("bm9wZQ==")}) {
    publish("1.0.8", bad);
    auto offer = updater.check();
    ASSERT_TRUE(offer);
    EXPECT_THROW(updater.install(updater.download(*offer)), UpdateError);
    unchanged();
  }

  publish("1.0.8", keys.sign(bytes));
  auto offer = updater.check();
  ASSERT_TRUE(offer);
  updater.install(updater.download(*offer));
  EXPECT_EQ(read_file(executable), package);
  EXPECT_NE(fs::status(executable).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // Unreachable endpoint and missing package are errors, not offers.
  Updater nowhere({server.url("/missing.json"), keys.public_key_setting(), "1.0.7", platform_keys(), executable});
  EXPECT_THROW(nowhere.check(), UpdateError);
  offer->entry.url = server.url("/gone");
  EXPECT_THROW(updater.download(*offer), UpdateError);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brixel::host
