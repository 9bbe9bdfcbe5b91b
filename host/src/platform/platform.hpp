#pragma once

// The seam between the host and the operating system's window shell and webview.
// The GTK/WebKitGTK implementation lives in platform/gtk; another shell (WebView2 on
// Windows) implements the same classes.

#include "app/settings.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brixel::host {

// Answers requests of the embedded app's custom scheme.
class SchemeHandler {
 public:
  struct Response {
    int status = 200;
    std::string content_type;
    std::vector<unsigned char> body;
    bool no_cache = false;
  };
  virtual ~SchemeHandler() = default;
  virtual Response handle(const std::string& path) = 0;
};

// Receives the page's bridge messages. `reply` must be called exactly once, on
// the UI thread: ok with a JSON result, or not ok with an error text.
class ScriptBridge {
 public:
  using Reply = std::function<void(bool ok, const std::string& json_or_error)>;
  virtual ~ScriptBridge() = default;
  virtual void on_message(const std::string& window_label, const std::string& page_uri, const std::string& message,
                          Reply reply) = 0;
  virtual void on_window_closed(const std::string& window_label) = 0;
};

class WebView {
 public:
  virtual ~WebView() = default;
  virtual void load(const std::string& uri) = 0;
  virtual std::string uri() const = 0;
  // Runs a script in the page; `done` gets the result as JSON text (or an error).
  virtual void evaluate(const std::string& script, std::function<void(bool ok, const std::string& result)> done) = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual WebView& webview() = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual void center() = 0;
  virtual void focus() = 0;
  virtual void close() = 0;
};

// Prints an HTML document to a PDF file through an offscreen webview.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void print_html_to_pdf(const std::string& html, double width_points, double height_points,
                                 const std::string& pdf_path, std::function<void(std::string error)> done) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // One shared web storage folder for every window.
  virtual void init(const HostSettings& settings, SchemeHandler& scheme, ScriptBridge& bridge) = 0;
  // `bridge_script` runs at document start in every page of the window.
  virtual Window& create_window(const WindowSettings& settings, const std::string& uri,
                                const std::string& bridge_script) = 0;
  virtual Printer& printer() = 0;
  virtual void post(std::function<void()> task) = 0;  // run on the UI thread
  virtual void open_uri(const std::string& uri) = 0;  // system default program
  virtual void reveal_in_folder(const std::string& path) = 0;
  virtual int run() = 0;    // until the last window closes
  virtual void quit() = 0;
  [[noreturn]] virtual void restart() = 0;
};

std::unique_ptr<Platform> make_gtk_platform(int& argc, char**& argv);

}  // namespace brixel::host
