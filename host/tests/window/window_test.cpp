// Starts the real host under a (virtual) X server: a deep screen path in the main
// window, a second window opened through the bridge, shared storage, the command
// rights and printing to PDF. Writes a screenshot of the screen.

#include "app/host.hpp"
#include "update/manifest.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace brixel::host {
namespace {

namespace fs = std::filesystem;

std::string screenshot_path;
int* g_argc;
char*** g_argv;

// Pumps the GTK loop until `done` or the deadline.
bool pump_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    gtk_main_iteration_do(FALSE);
    g_usleep(2000);
  }
  return true;
}

// Evaluates `script` in the window's page and waits for its JSON result.
std::string eval(Window& window, const std::string& script) {
  std::optional<std::string> result;
  window.webview().evaluate(script, [&](bool ok, const std::string& value) { result = ok ? value : "error: " + value; });
  EXPECT_TRUE(pump_until([&] { return result.has_value(); }));
  return result.value_or("timeout");
}

// Waits until `script` evaluates to true in the page.
bool wait_for(Window& window, const std::string& script) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (eval(window, "!!(" + script + ")") == "true") return true;
    pump_until([] { return false; }, std::chrono::seconds(0));
    g_usleep(50000);
  }
  return false;
}

const char* kAppShown =
    "document.readyState === 'complete' && document.getElementById('root') !== null"
    " && document.getElementById('root').childElementCount > 0";

// The address the page was loaded from, before the app's own routing.
const char* kLoadedFrom = "performance.getEntriesByType('navigation')[0].name";

TEST(HostWindow, ServesTheAppInTwoWindowsWithSharedStorage) {
  fs::path data = fs::temp_directory_path() / ("brixel-window-" + std::to_string(::getpid()));
  fs::remove_all(data);
  setenv("XDG_DATA_HOME", (data / "share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (data / "cache").c_str(), 1);

  auto platform = make_gtk_platform(*g_argc, *g_argv);
  HostSettings settings = build_settings();
  settings.backend = {"http://127.0.0.1:54321", "sb_publishable_test"};
  Host host(*platform, settings, AssetTable(embedded_assets()),
            {"", "", settings.version, platform_keys(), data / "brixel-desktop"});

  // A deep screen path loads the app page (unknown path → index.html); the app
  // then routes on its own (to the welcome screen without a session).
  Window& main = host.open_main("/baustellen/4f1c2a");
  ASSERT_TRUE(wait_for(main, kAppShown)) << eval(main, "document.documentElement.outerHTML");
  EXPECT_EQ(eval(main, kLoadedFrom), "\"brixel://app/baustellen/4f1c2a\"");
  EXPECT_EQ(eval(main, "window.__BRIXEL_DESKTOP__.label"), "\"main\"");
  EXPECT_EQ(eval(main, "window.__BRIXEL_DESKTOP__.version"), "\"1.0.7\"");

  // The backend address reaches the app through /app-config.json.
  eval(main, "fetch('/app-config.json').then(r => r.json()).then(c => { window.__config = c; }); 0");
  ASSERT_TRUE(wait_for(main, "window.__config"));
  EXPECT_EQ(eval(main, "window.__config.supabaseUrl"), "\"http://127.0.0.1:54321\"");
  EXPECT_EQ(eval(main, "window.__config.publishableKey"), "\"sb_publishable_test\"");

  // Commands outside the allowlist are refused by the host.
  eval(main, "window.__BRIXEL_DESKTOP__.invoke('fs.read_file', {path: '/etc/passwd'})"
             ".then(() => { window.__refused = 'no'; }, (e) => { window.__refused = String(e); }); 0");
  ASSERT_TRUE(wait_for(main, "window.__refused"));
  EXPECT_NE(eval(main, "window.__refused").find("not allowed"), std::string::npos);

  // A second window through the bridge, on another screen path.
  eval(main, "localStorage.setItem('brixel_window_test', 'geteilt'); 0");
  eval(main, "window.__BRIXEL_DESKTOP__.invoke('window.create', {path: '/operations/stunden'})"
             ".then((r) => { window.__created = r.label; }, (e) => { window.__created = 'error ' + e; }); 0");
  ASSERT_TRUE(wait_for(main, "window.__created"));
  std::string label = boost::json::parse(eval(main, "window.__created")).as_string().c_str();
  EXPECT_TRUE(label.starts_with("brixel-")) << label;
  EXPECT_TRUE(label.ends_with("-1")) << label;
  Window* second = host.window(label);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(wait_for(*second, kAppShown));
  EXPECT_EQ(eval(*second, kLoadedFrom), "\"brixel://app/operations/stunden\"");
  EXPECT_EQ(eval(*second, "window.__BRIXEL_DESKTOP__.label"), "\"" + label + "\"");
  EXPECT_EQ(eval(*second, "localStorage.getItem('brixel_window_test')"), "\"geteilt\"");

  // Printing an HTML document to PDF through the webview.
  eval(*second, "window.__BRIXEL_DESKTOP__.invoke('print.to_pdf', {html: '<h1>Rechnung</h1>', width: 595, height: 842})"
                ".then((r) => { window.__pdf = r.uri; }, (e) => { window.__pdf = 'error ' + e; }); 0");
  ASSERT_TRUE(wait_for(*second, "window.__pdf"));
  std::string uri = boost::json::parse(eval(*second, "window.__pdf")).as_string().c_str();
  ASSERT_TRUE(uri.starts_with("file://")) << uri;
  std::ifstream pdf(uri.substr(7), std::ios::binary);
  std::string head(4, '\0');
  pdf.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");

  if (!screenshot_path.empty()) {
    pump_until([] { return false; }, std::chrono::seconds(1));
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(gdk_pixbuf_save(shot, screenshot_path.c_str(), "png", nullptr, nullptr));
    g_object_unref(shot);
  }

  // Closing the second window leaves the main one.
  second->close();
  ASSERT_TRUE(pump_until([&] { return host.window(label) == nullptr; }));
  EXPECT_EQ(host.labels(), std::vector<std::string>{"main"});
  fs::remove_all(data);
}

}  // namespace
}  // namespace brixel::host

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.starts_with("--screenshot=")) brixel::host::screenshot_path = arg.substr(13);
  }
  brixel::host::g_argc = &argc;
  brixel::host::g_argv = &argv;
  return RUN_ALL_TESTS();
}
