#pragma once

// Drives real host windows from a test: pumps the GTK loop and runs scripts in pages.

#include "platform/platform.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace brixel::host::testing {

// Pumps the GTK loop until `done` or the deadline.
inline bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    gtk_main_iteration_do(FALSE);
    g_usleep(2000);
  }
  return true;
}

inline void pump_for(std::chrono::milliseconds duration) {
  pump_until([] { return false; }, duration);
}

// Evaluates `script` in the window's page and waits for its JSON result.
inline std::string eval(Window& window, const std::string& script) {
  std::optional<std::string> result;
  window.webview().evaluate(script, [&](bool ok, const std::string& value) { result = ok ? value : "error: " + value; });
  EXPECT_TRUE(pump_until([&] { return result.has_value(); }));
  return result.value_or("timeout");
}

// Waits until `script` evaluates to true in the page.
inline bool wait_for(Window& window, const std::string& script,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (eval(window, "!!(" + script + ")") == "true") return true;
    pump_for(std::chrono::milliseconds(50));
  }
  return false;
}

inline const char* const kAppShown =
    "document.readyState === 'complete' && document.getElementById('root') !== null"
    " && document.getElementById('root').childElementCount > 0";

// Saves the whole (virtual) screen as PNG.
inline bool save_screenshot(const std::string& path) {
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  if (shot == nullptr) return false;
  bool saved = gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  return saved;
}

// A fresh folder for the windows' web storage and caches, removed by the caller.
inline std::filesystem::path fresh_data_dir(const std::string& name) {
  auto data = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  setenv("XDG_DATA_HOME", (data / "share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (data / "cache").c_str(), 1);
  return data;
}

// The command line of the test program: GTK needs argc/argv, "--screenshot=FILE" is ours.
struct WindowTestArgs {
  int* argc = nullptr;
  char*** argv = nullptr;
  std::string screenshot;
};

inline WindowTestArgs& window_test_args() {
  static WindowTestArgs args;
  return args;
}

inline int run_window_tests(int& argc, char**& argv) {
  ::testing::InitGoogleTest(&argc, argv);
  WindowTestArgs& args = window_test_args();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.starts_with("--screenshot=")) args.screenshot = arg.substr(13);
  }
  args.argc = &argc;
  args.argv = &argv;
  return RUN_ALL_TESTS();
}

}  // namespace brixel::host::testing
