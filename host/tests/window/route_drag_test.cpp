// A signed-in user's windows in the real host: an inactive sidebar entry's hover button
// opens a second window on its path, and a sidebar entry dragged with the real pointer
// (XTest events through the X server) from the main window onto the second window
// navigates that window while the main one stays. The end-to-end suite runs this with a
// live server and hands over the backend and a signed-in browser's storage:
//   BRIXEL_DESKTOP_BACKEND, BRIXEL_DESKTOP_KEY, BRIXEL_DESKTOP_STORAGE (JSON object).

#include "app/host.hpp"
#include "page_driver.hpp"
#include "update/manifest.hpp"

#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <X11/extensions/XTest.h>

#include <boost/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace brixel::host {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;
using namespace brixel::host::testing;
using namespace std::chrono_literals;

struct Point {
  int x;
  int y;
};

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string js_string(const std::string& text) { return json::serialize(json::value(text)); }

GtkWindow* toplevel_titled(const std::string& title) {
  GList* list = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* it = list; it != nullptr; it = it->next) {
    const char* t = gtk_window_get_title(GTK_WINDOW(it->data));
    if (t != nullptr && title == t) found = GTK_WINDOW(it->data);
  }
  g_list_free(list);
  return found;
}

// Screen position of the centre of the first element matching `selector`. The engine
// gives boxes in unzoomed page units under the app's root zoom.
Point on_screen(GtkWindow* window, Window& page, const std::string& selector) {
  std::string rect = eval(page, "(() => { const r = document.querySelector(" + js_string(selector) +
                                    ").getBoundingClientRect(); const z = parseFloat(document.documentElement.style.zoom || '1');"
                                    " return [(r.left + r.width / 2) * z, (r.top + r.height / 2) * z]; })()");
  json::array xy = json::parse(rect).as_array();
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(window));
  int view_x = 0, view_y = 0, origin_x = 0, origin_y = 0;
  gtk_widget_translate_coordinates(view, GTK_WIDGET(window), 0, 0, &view_x, &view_y);
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window)), &origin_x, &origin_y);
  return {origin_x + view_x + static_cast<int>(xy[0].to_number<double>()),
          origin_y + view_y + static_cast<int>(xy[1].to_number<double>())};
}

// Waits until the element's box has stopped moving (fonts, zoom and late data shift the layout).
bool settled(Window& page, const std::string& selector) {
  std::string box = "JSON.stringify(document.querySelector(" + js_string(selector) + ")?.getBoundingClientRect())";
  std::string last = eval(page, box);
  for (int i = 0; i < 50; ++i) {
    pump_for(200ms);
    std::string now = eval(page, box);
    if (now == last && now != "\"undefined\"" && now != "null") return true;
    last = now;
  }
  return false;
}

// The real pointer, moved and pressed through the X server's test extension.
class Pointer {
 public:
  void move(Point to) {
    XTestFakeMotionEvent(display_, -1, to.x, to.y, CurrentTime);
    XFlush(display_);
    at_ = to;
    pump_for(25ms);
  }
  void glide(Point to, int steps) {
    Point from = at_;
    for (int i = 1; i <= steps; ++i)
      move({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  }
  void button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
    pump_for(150ms);
  }
  void click(Point at) {
    move(at);
    button(true);
    button(false);
  }

 private:
  Display* display_ = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  Point at_{0, 0};
};

const char* kEntry = "nav[aria-label=\"Operations\"] a[href=\"%s\"]";

std::string entry(const std::string& path) {
  std::string selector = kEntry;
  return selector.replace(selector.find("%s"), 2, path);
}

TEST(HostRouteDrag, HoverButtonOpensASecondWindowAndADraggedEntryNavigatesIt) {
  if (env("BRIXEL_DESKTOP_STORAGE").empty()) GTEST_SKIP() << "needs a live server and a session";
  fs::path data = fresh_data_dir("brixel-drag");

  auto platform = make_gtk_platform(*window_test_args().argc, *window_test_args().argv);
  HostSettings settings = build_settings();
  settings.backend = {env("BRIXEL_DESKTOP_BACKEND"), env("BRIXEL_DESKTOP_KEY")};
  Host host(*platform, settings, AssetTable(embedded_assets()),
            {"", "", settings.version, platform_keys(), data / "brixel-desktop"});

  // Take over the signed-in browser's storage, then open the Operations face.
  Window& main = host.open_main("/");
  ASSERT_TRUE(wait_for(main, kAppShown));
  eval(main, "Object.entries(" + env("BRIXEL_DESKTOP_STORAGE") +
                 ").forEach(([k, v]) => localStorage.setItem(k, v)); 0");
  main.webview().load(std::string(kOrigin) + "/operations");
  ASSERT_TRUE(wait_for(main, "document.querySelector(" + js_string(entry("/operations/baustellen")) + ")", 20s))
      << eval(main, "document.body.innerText");
  GtkWindow* main_gtk = toplevel_titled(main_window_settings().title);
  ASSERT_NE(main_gtk, nullptr);
  gtk_window_move(main_gtk, 0, 0);
  pump_for(300ms);

  // Hovering an inactive entry shows its button; clicking it opens a second window there.
  ASSERT_TRUE(settled(main, entry("/operations/stunden")));
  Pointer pointer;
  pointer.move(on_screen(main_gtk, main, entry("/operations/stunden")));
  std::string button = entry("/operations/stunden") + " ~ button.eintrag-fenster";
  ASSERT_TRUE(wait_for(main, "getComputedStyle(document.querySelector(" + js_string(button) + ")).display !== 'none'"))
      << eval(main, "[...document.querySelectorAll(':hover')].map(e => e.tagName + (e.getAttribute('href') || '')).join(' > ')");
  pointer.click(on_screen(main_gtk, main, button));
  ASSERT_TRUE(pump_until([&] { return host.labels().size() == 2; }));
  std::string label = host.labels()[0] == "main" ? host.labels()[1] : host.labels()[0];
  Window& second = *host.window(label);
  ASSERT_TRUE(wait_for(second, "document.querySelector('[data-testid=\"operations-face\"]')", 20s));
  EXPECT_EQ(eval(second, "location.pathname"), "\"/operations/stunden\"");
  EXPECT_EQ(eval(main, "location.pathname"), "\"/operations\"");

  // Side by side, then drag "Projekte" from the main window into the second one.
  GtkWindow* second_gtk = toplevel_titled(secondary_window_settings("", "").title);
  ASSERT_NE(second_gtk, nullptr);
  gtk_window_move(second_gtk, main_window_settings().width + 20, 0);
  ASSERT_TRUE(settled(second, "main.ops-inhalt"));
  ASSERT_TRUE(settled(main, entry("/operations/baustellen")));
  Point from = on_screen(main_gtk, main, entry("/operations/baustellen"));
  Point onto = on_screen(second_gtk, second, "main.ops-inhalt");
  pointer.move(from);
  pointer.button(true);
  pointer.glide({from.x + 24, from.y + 6}, 6);
  pointer.glide(onto, 40);
  pointer.glide({onto.x + 10, onto.y + 10}, 5);
  pointer.button(false);
  EXPECT_TRUE(wait_for(second, "location.pathname === '/operations/baustellen'"))
      << eval(second, "location.pathname");
  EXPECT_EQ(eval(main, "location.pathname"), "\"/operations\"");

  if (!window_test_args().screenshot.empty()) {
    pump_for(1s);
    EXPECT_TRUE(save_screenshot(window_test_args().screenshot));
  }
  second.close();
  pump_until([&] { return host.window(label) == nullptr; });
  fs::remove_all(data);
}

}  // namespace
}  // namespace brixel::host

int main(int argc, char** argv) { return brixel::host::testing::run_window_tests(argc, argv); }
