#include "app/labels.hpp"
#include "app/rights.hpp"
#include "app/settings.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace brixel::host {
namespace {

TEST(Labels, WindowsOpenedInOneMillisecondGetDistinctLabels) {
  std::int64_t now = 1735000000123;
  LabelGenerator labels([&] { return now; });
  EXPECT_EQ(labels.next(), "brixel-1735000000123-1");
  EXPECT_EQ(labels.next(), "brixel-1735000000123-2");
  now += 5;
  EXPECT_EQ(labels.next(), "brixel-1735000000128-3");
  // The real clock: a burst of windows never repeats a label.
  LabelGenerator clock;
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string label = clock.next();
    EXPECT_TRUE(std::regex_match(label, std::regex(R"(brixel-\d{13}-\d+)"))) << label;
    EXPECT_TRUE(seen.insert(label).second) << label;
  }
}

TEST(Rights, OnlyAppWindowsMayCallTheListedCommands) {
  struct Case {
    const char* window;
    const char* command;
    bool allowed;
  };
  const Case cases[] = {
      {"main", "window.create", true},
      {"main", "updater.download_and_install", true},
      {"brixel-1735000000123-1", "process.restart", true},
      {"brixel-1735000000123-1", "opener.open_url", true},
      {"main", "print.to_pdf", true},
      {"main", "fs.read_file", false},
      {"main", "shell.execute", false},
      {"main", "", false},
      {"settings", "window.create", false},
      {"brixel", "window.create", false},
      {"xbrixel-1-1", "window.create", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(command_allowed(c.window, c.command), c.allowed) << c.window << " " << c.command;
  }
}

TEST(Settings, WindowsAndBackendFollowTheSettings) {
  auto main = main_window_settings();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "Brixel — Die App fürs Handwerk");
  EXPECT_EQ(main.path, "/index.html");
  EXPECT_EQ(std::make_pair(main.width, main.height), std::make_pair(1280, 800));
  EXPECT_EQ(std::make_pair(main.min_width, main.min_height), std::make_pair(900, 600));
  auto second = secondary_window_settings("brixel-1-1", "/baustellen/7");
  EXPECT_EQ(second.title, "Brixel");
  EXPECT_TRUE(second.center);
  EXPECT_EQ(std::make_pair(second.min_width, second.min_height), std::make_pair(900, 600));

  HostSettings settings = build_settings();
  EXPECT_EQ(settings.version, "1.0.7");
  EXPECT_EQ(settings.data_dir.filename(), settings.identifier);
  EXPECT_TRUE(std::regex_match(settings.identifier, std::regex(R"([a-z0-9-]+\.[a-z0-9-]+\.desktop)")));

  auto file = std::filesystem::temp_directory_path() / ("brixel-settings-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"supabaseUrl":"https://api.betrieb.example","publishableKey":"sb_publishable_abc"})";
  ASSERT_TRUE(apply_settings_file(settings, file));
  auto config = boost::json::parse(app_config_json(settings.backend)).as_object();
  EXPECT_EQ(config.at("supabaseUrl").as_string(), "https://api.betrieb.example");
  EXPECT_EQ(config.at("publishableKey").as_string(), "sb_publishable_abc");
  std::ofstream(file) << "{kaputt";
  EXPECT_FALSE(apply_settings_file(settings, file));
  std::filesystem::remove(file);
  EXPECT_TRUE(apply_settings_file(settings, file));  // no file: build settings stay
}

}  // namespace
}  // namespace brixel::host
