// Starts the real host under a (virtual) X server: a deep screen path in the main
// window, a second window opened through the bridge, shared storage, the command
// rights and printing to PDF. Writes a screenshot of the screen.

#include "app/host.hpp"
#include "page_driver.hpp"
#include "update/manifest.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace brixel::host {
namespace {

namespace fs = std::filesystem;
using namespace brixel::host::testing;

// The address the page was loaded from, before the app's own routing.
const char* kLoadedFrom = "performance.getEntriesByType('navigation')[0].name";

TEST(HostWindow, ServesTheAppInTwoWindowsWithSharedStorage) {
  fs::path data = fresh_data_dir("brixel-window");

  auto platform = make_gtk_platform(*window_test_args().argc, *window_test_args().argv);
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

  // The registration's terms and privacy links name the server: the program hands web
  // addresses to the browser, while its own brixel://app/ pages cannot be opened there.
  eval(main, "location.assign('/register'); 0");
  ASSERT_TRUE(wait_for(main, "document.querySelectorAll('a[target=_blank]').length === 2"));
  EXPECT_EQ(eval(main, "[...document.querySelectorAll('a[target=_blank]')].map(a => a.href).join(' ')"),
            "\"http://127.0.0.1:54321/rechtliches/agb.html http://127.0.0.1:54321/rechtliches/datenschutz.html\"");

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

  if (!window_test_args().screenshot.empty()) {
    pump_for(std::chrono::seconds(1));
    EXPECT_TRUE(save_screenshot(window_test_args().screenshot));
  }

  // Closing the second window leaves the main one.
  second->close();
  ASSERT_TRUE(pump_until([&] { return host.window(label) == nullptr; }));
  EXPECT_EQ(host.labels(), std::vector<std::string>{"main"});
  fs::remove_all(data);
}

}  // namespace
}  // namespace brixel::host

int main(int argc, char** argv) { return brixel::host::testing::run_window_tests(argc, argv); }
