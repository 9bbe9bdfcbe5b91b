#include "app/host.hpp"

#include "app/rights.hpp"

#include <boost/json.hpp>

#include <chrono>
#include <iostream>

namespace brixel::host {

namespace json = boost::json;

namespace {

std::string text_arg(const json::object& args, std::string_view key) {
  auto* value = args.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

std::string offer_json(const std::optional<UpdateOffer>& offer) {
  if (!offer) return "null";
  json::object out{{"version", offer->version}};
  out["notes"] = offer->notes ? json::value(*offer->notes) : json::value(nullptr);
  out["pub_date"] = offer->pub_date ? json::value(*offer->pub_date) : json::value(nullptr);
  return json::serialize(out);
}

}  // namespace

Host::Host(Platform& platform, HostSettings settings, AssetTable assets, UpdaterConfig updater)
    : platform_(platform),
      settings_(std::move(settings)),
      assets_(assets),
      updater_config_(std::move(updater)) {
  platform_.init(settings_, *this, *this);
}

Host::~Host() {
  if (worker_.joinable()) worker_.join();
}

Window& Host::open_main(const std::string& path) {
  auto settings = main_window_settings();
  settings.path = path;
  return open(settings);
}

Window& Host::open_secondary(const std::string& path) { return open(secondary_window_settings(labels_.next(), path)); }

Window& Host::open(const WindowSettings& settings) {
  Window& window = platform_.create_window(settings, kOrigin + settings.path, bridge_script(settings.label));
  windows_[settings.label] = &window;
  return window;
}

Window* Host::window(const std::string& label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

std::vector<std::string> Host::labels() const {
  std::vector<std::string> out;
  for (const auto& [label, window] : windows_) out.push_back(label);
  return out;
}

void Host::on_window_closed(const std::string& window_label) { windows_.erase(window_label); }

SchemeHandler::Response Host::handle(const std::string& path) {
  if (path == "/app-config.json") {
    std::string body = app_config_json(settings_.backend);
    return {200, "application/json", {body.begin(), body.end()}, true};
  }
  auto served = assets_.serve(path);
  if (!served) {
    std::string body = "Die App ist nicht eingebaut.";
    return {404, "text/plain; charset=utf-8", {body.begin(), body.end()}};
  }
  return {200, served->content_type, std::move(served->body), served->path == "/index.html"};
}

std::string Host::bridge_script(const std::string& label) const {
  json::object info{{"label", label}, {"version", settings_.version}, {"downloadPage", settings_.download_page}};
  // The presence marker: one frozen object with the window's facts and invoke().
  return "(() => {\n"
         "  const info = " + json::serialize(info) + ";\n"
         "  const handler = window.webkit.messageHandlers.brixel;\n"
         "  const invoke = (command, args) =>\n"
         "    handler.postMessage(JSON.stringify({ command, args: args ?? {} })).then((r) => JSON.parse(r));\n"
         "  Object.defineProperty(window, '__BRIXEL_DESKTOP__', {\n"
         "    value: Object.freeze({ ...info, invoke }), writable: false, configurable: false,\n"
         "  });\n"
         "})();\n";
}

void Host::on_message(const std::string& window_label, const std::string& page_uri, const std::string& message,
                      Reply reply) {
  if (!page_uri.starts_with(std::string(kOrigin) + "/")) {
    reply(false, "commands are only available to the embedded app");
    return;
  }
  json::error_code ec;
  json::value parsed = json::parse(message, ec);
  if (ec || !parsed.is_object() || !parsed.as_object().contains("command") ||
      !parsed.as_object().at("command").is_string()) {
    reply(false, "malformed command");
    return;
  }
  const auto& object = parsed.as_object();
  std::string command(object.at("command").as_string());
  if (!command_allowed(window_label, command)) {
    std::cerr << "[host] Befehl " << command << " ist für Fenster " << window_label << " nicht erlaubt\n";
    reply(false, "command not allowed: " + command);
    return;
  }
  static const json::object no_args;
  auto* args = object.if_contains("args");
  dispatch(window_label, command, args && args->is_object() ? args->as_object() : no_args, reply);
}

void Host::dispatch(const std::string& label, const std::string& command, const json::object& args,
                    const Reply& reply) {
  if (command == "window.create" || command == "webview.create") {
    std::string path = text_arg(args, "path");
    if (path.empty() || path[0] != '/') {
      reply(false, "window.create needs a screen path beginning with /");
      return;
    }
    Window& created = open_secondary(path);
    reply(true, json::serialize(json::object{{"label", created.label()}}));
    return;
  }
  if (command.starts_with("window.")) {
    std::string target = text_arg(args, "label");
    Window* window = this->window(target.empty() ? label : target);
    if (!window) {
      reply(false, "no window " + target);
      return;
    }
    if (command == "window.center") window->center();
    if (command == "window.set_focus") window->focus();
    if (command == "window.set_title") window->set_title(text_arg(args, "title"));
    reply(true, "null");
    if (command == "window.close") window->close();
    return;
  }
  if (command == "opener.open_url") {
    platform_.open_uri(text_arg(args, "url"));
    reply(true, "null");
    return;
  }
  if (command == "opener.reveal_item_in_dir") {
    platform_.reveal_in_folder(text_arg(args, "path"));
    reply(true, "null");
    return;
  }
  if (command == "process.restart") {
    reply(true, "null");
    platform_.post([this] { platform_.restart(); });
    return;
  }
  if (command == "print.to_pdf") {
    auto number = [&](std::string_view key, double fallback) {
      auto* value = args.if_contains(key);
      return value && value->is_number() ? value->to_number<double>() : fallback;
    };
    auto folder = settings_.data_dir / "print";
    std::filesystem::create_directories(folder);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    std::string pdf = (folder / ("brixel_" + std::to_string(ms) + ".pdf")).string();
    platform_.printer().print_html_to_pdf(text_arg(args, "html"), number("width", 595), number("height", 842), pdf,
                                          [reply, pdf](const std::string& error) {
                                            if (error.empty()) {
                                              reply(true, json::serialize(json::object{{"uri", "file://" + pdf}}));
                                            } else {
                                              reply(false, error);
                                            }
                                          });
    return;
  }
  if (command.starts_with("updater.")) {
    run_update_step(command, reply);
    return;
  }
  reply(false, "unknown command: " + command);
}

void Host::run_update_step(const std::string& command, const Reply& reply) {
  if (worker_busy_.exchange(true)) {
    reply(false, "an update step is already running");
    return;
  }
  if (worker_.joinable()) worker_.join();
  auto offer = offer_;
  auto package = verified_package_;
  worker_ = std::thread([this, command, reply, offer, package]() mutable {
    Updater updater(updater_config_);
    bool ok = true;
    std::string result = "null";
    std::optional<UpdateOffer> new_offer = offer;
    try {
      if (command == "updater.check") {
        new_offer = updater.check();
        result = offer_json(new_offer);
      } else {
        if (command != "updater.install") {
          if (!offer) throw UpdateError("no update to download; check first");
          package = std::make_shared<const std::vector<std::uint8_t>>(updater.download(*offer));
        }
        if (command != "updater.download") {
          if (!package) throw UpdateError("no verified update to install; download first");
          updater.install(*package);
          package = nullptr;
        }
      }
    } catch (const std::exception& e) {
      ok = false;
      result = e.what();
      std::cerr << "[desktopUpdater] " << command << ": " << e.what() << '\n';
    }
    platform_.post([this, ok, result, reply, new_offer, package = std::move(package)]() mutable {
      offer_ = new_offer;
      verified_package_ = std::move(package);
      worker_busy_ = false;
      reply(ok, result);
    });
  });
}

}  // namespace brixel::host
