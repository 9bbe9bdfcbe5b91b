// GTK 3 + WebKitGTK 4.1 implementation of the platform seam.

#include "platform/platform.hpp"

#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <list>

namespace brixel::host {

namespace {

class GtkPlatform;

class GtkWebView final : public WebView {
 public:
  explicit GtkWebView(WebKitWebView* view) : view_(view) {}

  void load(const std::string& uri) override { webkit_web_view_load_uri(view_, uri.c_str()); }

  std::string uri() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }

  void evaluate(const std::string& script, std::function<void(bool, const std::string&)> done) override {
    auto* callback = new std::function<void(bool, const std::string&)>(std::move(done));
    webkit_web_view_evaluate_javascript(
        view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<std::function<void(bool, const std::string&)>> done(
              static_cast<std::function<void(bool, const std::string&)>*>(data));
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
          if (!value) {
            (*done)(false, error ? error->message : "evaluation failed");
            if (error) g_error_free(error);
            return;
          }
          char* text = jsc_value_to_json(value, 0);
          (*done)(true, text ? text : "null");
          g_free(text);
          g_object_unref(value);
        },
        callback);
  }

  WebKitWebView* view() const { return view_; }

 private:
  WebKitWebView* view_;
};

class GtkHostWindow final : public Window {
 public:
  GtkHostWindow(std::string label, GtkWindow* window, WebKitWebView* view)
      : label_(std::move(label)), window_(window), webview_(view) {}

  const std::string& label() const override { return label_; }
  WebView& webview() override { return webview_; }
  void set_title(const std::string& title) override { gtk_window_set_title(window_, title.c_str()); }
  void center() override {
    GdkScreen* screen = gtk_window_get_screen(window_);
    GdkMonitor* monitor =
        gdk_display_get_monitor_at_window(gdk_screen_get_display(screen), gdk_screen_get_root_window(screen));
    GdkRectangle area{};
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    gtk_window_move(window_, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  }
  void focus() override { gtk_window_present(window_); }
  void close() override { gtk_window_close(window_); }

  GtkWindow* gtk_window() const { return window_; }

 private:
  std::string label_;
  GtkWindow* window_;
  GtkWebView webview_;
};

class GtkPrinter final : public Printer {
 public:
  explicit GtkPrinter(WebKitWebContext*& context) : context_(context) {}

  void print_html_to_pdf(const std::string& html, double width_points, double height_points,
                         const std::string& pdf_path, std::function<void(std::string)> done) override {
    struct Job {
      GtkWidget* offscreen;
      WebKitWebView* view;
      double width, height;
      std::string path;
      std::function<void(std::string)> done;
      bool printed = false;
    };
    auto* job = new Job{gtk_offscreen_window_new(),
                        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, nullptr)),
                        width_points, height_points, pdf_path, std::move(done)};
    gtk_container_add(GTK_CONTAINER(job->offscreen), GTK_WIDGET(job->view));
    gtk_window_set_default_size(GTK_WINDOW(job->offscreen), 800, 1000);
    gtk_widget_show_all(job->offscreen);

    g_signal_connect(job->view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event,
                                                                   gpointer data) {
      auto* job = static_cast<Job*>(data);
      if (event != WEBKIT_LOAD_FINISHED || job->printed) return;
      job->printed = true;
      GtkPrintSettings* settings = gtk_print_settings_new();
      gtk_print_settings_set_printer(settings, "Print to File");
      gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
      char* uri = g_filename_to_uri(job->path.c_str(), nullptr, nullptr);
      gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
      g_free(uri);
      GtkPaperSize* paper = gtk_paper_size_new_custom("brixel", "Brixel", job->width, job->height, GTK_UNIT_POINTS);
      GtkPageSetup* page = gtk_page_setup_new();
      gtk_page_setup_set_paper_size(page, paper);
      for (auto edge : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin,
                        gtk_page_setup_set_left_margin, gtk_page_setup_set_right_margin}) {
        edge(page, 0, GTK_UNIT_POINTS);
      }
      WebKitPrintOperation* operation = webkit_print_operation_new(view);
      webkit_print_operation_set_print_settings(operation, settings);
      webkit_print_operation_set_page_setup(operation, page);
      g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                         static_cast<Job*>(data)->path.clear();
                         std::cerr << "[print] " << (error ? error->message : "failed") << '\n';
                       }),
                       job);
      g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* operation, gpointer data) {
                         auto* job = static_cast<Job*>(data);
                         bool ok = !job->path.empty() && std::filesystem::exists(job->path);
                         job->done(ok ? "" : "printing failed");
                         gtk_widget_destroy(job->offscreen);
                         delete job;
                         g_object_unref(operation);
                       }),
                       job);
      webkit_print_operation_print(operation);
      g_object_unref(settings);
      g_object_unref(page);
      gtk_paper_size_free(paper);
    }),
                     job);
    webkit_web_view_load_html(job->view, html.c_str(), "brixel://app/");
  }

 private:
  WebKitWebContext*& context_;
};

struct WindowEntry {
  GtkPlatform* platform;
  std::unique_ptr<GtkHostWindow> window;
};

class GtkPlatform final : public Platform {
 public:
  GtkPlatform(int& argc, char**& argv) : printer_(context_) {
    gtk_init(&argc, &argv);
    for (int i = 0; i < argc; ++i) argv_.emplace_back(argv[i]);
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) executable_ = std::string(path, static_cast<std::size_t>(n));
  }

  void init(const HostSettings& settings, SchemeHandler& scheme, ScriptBridge& bridge) override {
    scheme_ = &scheme;
    bridge_ = &bridge;
    std::filesystem::create_directories(settings.data_dir);
    std::string data = (settings.data_dir / "webview").string();
    std::string cache = (std::filesystem::path(g_get_user_cache_dir()) / settings.identifier).string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_register_uri_scheme(context_, kScheme, &GtkPlatform::on_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  }

  Window& create_window(const WindowSettings& settings, const std::string& uri,
                        const std::string& bridge_script) override {
    GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, settings.width, settings.height);
    GdkGeometry hints{};
    hints.min_width = settings.min_width;
    hints.min_height = settings.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (settings.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* script =
        webkit_user_script_new(bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "brixel", nullptr);

    auto* view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content, nullptr));
    g_object_unref(content);
    WebKitSettings* web_settings = webkit_web_view_get_settings(view);
    // The app's log lines ("[desktopUpdater] …") end up on the program's output.
    webkit_settings_set_enable_write_console_messages_to_stdout(web_settings, TRUE);
    if (std::getenv("BRIXEL_DEVTOOLS")) webkit_settings_set_enable_developer_extras(web_settings, TRUE);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

    auto& entry = windows_.emplace_back(
        WindowEntry{this, std::make_unique<GtkHostWindow>(settings.label, window, view)});
    g_signal_connect(content, "script-message-with-reply-received::brixel", G_CALLBACK(&GtkPlatform::on_message),
                     &entry);
    g_signal_connect(view, "create", G_CALLBACK(&GtkPlatform::on_create), &entry);
    g_signal_connect(window, "destroy", G_CALLBACK(&GtkPlatform::on_destroy), &entry);

    webkit_web_view_load_uri(view, uri.c_str());
    gtk_widget_show_all(GTK_WIDGET(window));
    return *entry.window;
  }

  Printer& printer() override { return printer_; }

  void post(std::function<void()> task) override {
    g_idle_add(
        [](gpointer data) -> gboolean {
          std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
          (*task)();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)));
  }

  void open_uri(const std::string& uri) override {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
      std::cerr << "[host] " << uri << " lässt sich nicht öffnen: " << (error ? error->message : "") << '\n';
      if (error) g_error_free(error);
    }
  }

  void reveal_in_folder(const std::string& path) override {
    open_uri("file://" + std::filesystem::path(path).parent_path().string());
  }

  int run() override {
    if (!windows_.empty()) gtk_main();
    return 0;
  }

  void quit() override {
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  [[noreturn]] void restart() override {
    std::vector<char*> args;
    for (auto& arg : argv_) args.push_back(arg.data());
    args.push_back(nullptr);
    ::execv(executable_.c_str(), args.data());
    std::cerr << "[host] Neustart fehlgeschlagen\n";
    std::exit(1);
  }

 private:
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkPlatform*>(data);
    auto response = self->scheme_->handle(webkit_uri_scheme_request_get_path(request));
    auto* bytes = g_bytes_new(response.body.data(), response.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* answer =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
    webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), nullptr);
    std::string mime = response.content_type.substr(0, response.content_type.find(';'));
    webkit_uri_scheme_response_set_content_type(answer, mime.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", response.content_type.c_str());
    if (response.no_cache) soup_message_headers_append(headers, "Cache-Control", "no-cache");
    webkit_uri_scheme_response_set_http_headers(answer, headers);
    webkit_uri_scheme_request_finish_with_response(request, answer);
    g_object_unref(answer);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer data) {
    auto* entry = static_cast<WindowEntry*>(data);
    auto* self = entry->platform;
    char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    std::string message = text ? text : "";
    g_free(text);
    webkit_script_message_reply_ref(reply);
    JSCContext* context = jsc_value_get_context(value);
    g_object_ref(context);
    auto answered = std::make_shared<bool>(false);
    self->bridge_->on_message(
        entry->window->label(), entry->window->webview().uri(), message,
        [reply, context, answered](bool ok, const std::string& result) {
          if (*answered) return;
          *answered = true;
          if (ok) {
            JSCValue* answer = jsc_value_new_string(context, result.c_str());
            webkit_script_message_reply_return_value(reply, answer);
            g_object_unref(answer);
          } else {
            webkit_script_message_reply_return_error_message(reply, result.c_str());
          }
          webkit_script_message_reply_unref(reply);
          g_object_unref(context);
        });
    return TRUE;
  }

  // window.open from the page: web addresses go to the system browser; the
  // embedded app's own addresses exist only inside the host.
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* entry = static_cast<WindowEntry*>(data);
    std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri.starts_with(std::string(kScheme) + ":")) {
      std::cerr << "[host] " << uri << " kann nicht im Browser geöffnet werden\n";
    } else {
      entry->platform->open_uri(uri);
    }
    return nullptr;
  }

  static void on_destroy(GtkWidget*, gpointer data) {
    auto* entry = static_cast<WindowEntry*>(data);
    auto* self = entry->platform;
    std::string label = entry->window->label();
    self->bridge_->on_window_closed(label);
    self->windows_.remove_if([entry](const WindowEntry& e) { return &e == entry; });
    if (self->windows_.empty()) self->quit();
  }

  WebKitWebContext* context_ = nullptr;
  SchemeHandler* scheme_ = nullptr;
  ScriptBridge* bridge_ = nullptr;
  std::list<WindowEntry> windows_;
  GtkPrinter printer_;
  std::vector<std::string> argv_;
  std::string executable_;
};

}  // namespace

std::unique_ptr<Platform> make_gtk_platform(int& argc, char**& argv) {
  return std::make_unique<GtkPlatform>(argc, argv);
}

}  // namespace brixel::host
