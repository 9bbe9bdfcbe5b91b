#pragma once

#include "app/labels.hpp"
#include "app/settings.hpp"
#include "assets/asset_table.hpp"
#include "platform/platform.hpp"
#include "update/updater.hpp"

#include <boost/json/object.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace brixel::host {

// The desktop program above the platform seam: serves the embedded app, keeps the
// window list, checks every bridge command against the window's rights and runs
// updates on a worker thread.
class Host final : public SchemeHandler, public ScriptBridge {
 public:
  Host(Platform& platform, HostSettings settings, AssetTable assets, UpdaterConfig updater);
  ~Host() override;

  // Opens the main window on `path` ("/index.html" on a normal start).
  Window& open_main(const std::string& path = "/index.html");
  Window& open_secondary(const std::string& path);
  Window* window(const std::string& label);
  std::vector<std::string> labels() const;

  Response handle(const std::string& path) override;
  void on_message(const std::string& window_label, const std::string& page_uri, const std::string& message,
                  Reply reply) override;
  void on_window_closed(const std::string& window_label) override;

 private:
  Window& open(const WindowSettings& settings);
  std::string bridge_script(const std::string& label) const;
  void dispatch(const std::string& label, const std::string& command, const boost::json::object& args,
                const Reply& reply);
  void run_update_step(const std::string& command, const Reply& reply);

  Platform& platform_;
  HostSettings settings_;
  AssetTable assets_;
  UpdaterConfig updater_config_;
  LabelGenerator labels_;
  std::map<std::string, Window*> windows_;

  std::optional<UpdateOffer> offer_;
  std::shared_ptr<const std::vector<std::uint8_t>> verified_package_;
  std::thread worker_;
  std::atomic<bool> worker_busy_{false};
};

}  // namespace brixel::host
