#include "app_server.hpp"

#include <boost/asio/signal_set.hpp>
#include <boost/json.hpp>
#include <algorithm>
#include <iostream>

#include "api/caller.hpp"
#include "auth/auth_service.hpp"
#include "db/database.hpp"
#include "feed/feed.hpp"
#include "feed/realtime_socket.hpp"
#include "feed/triggers.hpp"
#include "functions/functions_api.hpp"
#include "http/public_url.hpp"
#include "http/router.hpp"
#include "http/server.hpp"
#include "http/static_files.hpp"
#include "mail/mailer.hpp"
#include "product/area.hpp"
#include "product/notifications/area.hpp"
#include "product/trash/stored_objects.hpp"
#include "push/delivery.hpp"
#include "push/vapid.hpp"
#include "rest/resource.hpp"
#include "rest/rest_api.hpp"
#include "schema/schema.hpp"
#include "storage/object_store.hpp"
#include "storage/storage_service.hpp"
#include "util/log.hpp"
#include "util/secrets.hpp"

namespace brixel {

namespace fs = std::filesystem;
namespace bh = http::beast_http;

struct AppServer::State {
  AppServerOptions options;
  std::string public_url;  // links are built on this, never on a request's Host
  api::Keys keys;
  schema::Catalog catalog{product::migrations()};
  api::PolicySet policies = product::policies();
  std::unique_ptr<db::Database> database;
  rpc::Registry procedures;
  std::unique_ptr<rest::RestServices> rest;
  std::unique_ptr<mail::Mailer> mailer;
  std::unique_ptr<auth::AuthService> auth;
  std::unique_ptr<feed::ChangeFeed> feed;
  std::unique_ptr<feed::RealtimeServices> realtime;
  std::unique_ptr<storage::ObjectStore> objects;
  std::unique_ptr<storage::StorageService> storage;
  std::unique_ptr<push::Vapid> vapid;
  std::unique_ptr<push::DeliveryWorker> push_worker;
  http::Router router;
  std::unique_ptr<http::StaticFiles> static_files;
  std::unique_ptr<http::HttpServer> server;
};

namespace {

// Bearer tokens, not cookies, carry the session: any origin may call the API.
http::Response with_cors(http::Response response) {
  response.set(bh::field::access_control_allow_origin, "*");
  response.set(bh::field::access_control_expose_headers, "Content-Range, X-Total-Count, X-Supabase-Api-Version");
  return response;
}

http::Response preflight(const http::Request& request) {
  http::Response response = http::make_response(request, bh::status::no_content, "", "text/plain");
  response.set(bh::field::access_control_allow_methods, "GET, HEAD, POST, PATCH, PUT, DELETE, OPTIONS");
  auto asked = request.find(bh::field::access_control_request_headers);
  response.set(bh::field::access_control_allow_headers,
               asked != request.end() ? std::string(asked->value())
                                      : std::string("authorization, apikey, content-type, prefer, range, x-client-info, accept-profile, content-profile"));
  response.set(bh::field::access_control_max_age, "86400");
  return with_cors(std::move(response));
}

}  // namespace

AppServer::AppServer(AppServerOptions options) : state_(std::make_unique<State>()) {
  auto& s = *state_;
  s.options = std::move(options);
  fs::create_directories(s.options.data_dir);
  fs::permissions(s.options.data_dir, fs::perms::owner_all, fs::perm_options::replace);

  s.public_url = http::resolve_public_url(s.options.public_url, s.options.data_dir, s.options.port);
  s.keys.jwt_secret = secrets::load_or_create(s.options.data_dir, "jwt_secret", "BRIXEL_JWT_SECRET",
                                              secrets::new_signing_secret);
  s.keys.publishable_key = secrets::load_or_create(s.options.data_dir, "publishable_key",
                                                   "BRIXEL_PUBLISHABLE_KEY", secrets::new_publishable_key);

  rest::check_resources(s.policies, s.catalog);
  const schema::Catalog& catalog = s.catalog;
  const std::string& url = s.options.database_url;
  // Blocking work of every serving loop, plus the change feed's and deliveries' own.
  const std::size_t connections = std::max<std::size_t>(8, http::default_loop_count() + 2);
  if (url.starts_with("postgres://") || url.starts_with("postgresql://")) {
    s.database = db::open_postgres(url, connections);
  } else {
    s.database = db::open_sqlite(url.empty() ? (s.options.data_dir / "brixel.db").string() : url,
                                 [&catalog](const std::string& table, const std::vector<std::string>& columns) {
                                   return catalog.constraint_name(table, columns);
                                 },
                                 connections);
  }
  // Change capture follows the tables' current columns and policies.
  schema::migrate(*s.database, s.catalog,
                  [&s](db::Session& session) { feed::sync_triggers(session, s.catalog, s.policies); });
  product::register_procedures(s.procedures);
  s.rest = std::make_unique<rest::RestServices>(
      rest::RestServices{*s.database, s.catalog, s.policies, s.keys, s.procedures});
  s.mailer = mail::mailer_from_environment(s.options.data_dir);
  s.auth = std::make_unique<auth::AuthService>(*s.database, s.keys, *s.mailer, s.public_url);
  s.feed = std::make_unique<feed::ChangeFeed>(*s.database, s.catalog, s.policies);
  // Push messages leave only after the transaction that wrote them committed.
  s.vapid = std::make_unique<push::Vapid>(push::Vapid::load_or_create(s.options.data_dir));
  s.push_worker = std::make_unique<push::DeliveryWorker>(*s.database, product::notifications::outbox(), *s.vapid,
                                                         push::settings_from_environment(s.public_url));
  s.database->set_commit_listener([changes = s.feed.get(), push = s.push_worker.get()] {
    changes->wake();
    push->wake();
  });
  s.feed->start();
  s.push_worker->start();
  s.realtime = std::make_unique<feed::RealtimeServices>(feed::RealtimeServices{
      *s.feed, *s.database, s.catalog, s.policies, s.keys, std::chrono::seconds(s.options.request_timeout_seconds)});
  s.objects = storage::open_disk_store(s.options.data_dir / "storage");
  s.storage = std::make_unique<storage::StorageService>(storage::StorageService{
      *s.database, *s.objects, s.keys,
      secrets::load_or_create(s.options.data_dir, "storage_secret", "BRIXEL_STORAGE_SECRET", secrets::new_signing_secret),
      s.public_url});
  s.storage->quota_bytes = storage::quota_bytes(s.options.storage_quota_mb);
  s.rest->after_procedure = [database = s.database.get(), objects = s.objects.get()](std::string_view procedure) {
    product::trash::remove_noted_objects(procedure, *database, *objects);
  };

  // An operator's own terms and privacy pages in <data-dir>/rechtliches/ replace the shipped ones.
  s.static_files = std::make_unique<http::StaticFiles>(
      s.options.app_dir, std::vector<http::Override>{{"/rechtliches/", s.options.data_dir / "rechtliches"}});
  if (!s.static_files->has_index()) log::line("server", "Keine gebaute App in " + s.options.app_dir.string());

  auto& router = s.router;
  router.add("/health", [](const http::Incoming& in) {
    return http::json_response(in.message, bh::status::ok, R"({"status":"ok"})");
  });
  // Without --public-url the app talks to the origin it was loaded from.
  router.add("/app-config.json", [this](const http::Incoming& in) {
    boost::json::object config{{"supabaseUrl", state_->options.public_url},
                               {"publishableKey", state_->keys.publishable_key},
                               {"vapidPublicKey", state_->vapid->public_key()}};
    http::Response response = http::json_response(in.message, bh::status::ok, boost::json::serialize(config));
    response.set(bh::field::cache_control, "no-cache");
    return response;
  });
  router.add_awaited("/rest/v1", [this](const http::Incoming& in) -> boost::asio::awaitable<http::Response> {
    if (in.message.method() == bh::verb::options) co_return preflight(in.message);
    co_return with_cors(co_await rest::handle_rest_awaited(*state_->rest, in));
  });
  router.add("/auth/v1", [this](const http::Incoming& in) {
    if (in.message.method() == bh::verb::options) return preflight(in.message);
    return with_cors(state_->auth->handle(in));
  });
  router.add("/functions/v1", [this](const http::Incoming& in) {
    return functions::handle_functions(*state_->storage, in);
  });
  router.add("/files/v1", [this](const http::Incoming& in) { return storage::handle_file(*state_->storage, in); });
  router.fallback([files = s.static_files.get()](const http::Incoming& in) {
    if (auto response = files->serve(in.message)) return *response;
    return http::json_response(in.message, bh::status::not_found, R"({"message":"Not found"})");
  });

  http::ServerOptions server_options;
  server_options.address = s.options.address;
  server_options.port = s.options.port;
  server_options.request_timeout = std::chrono::seconds(s.options.request_timeout_seconds);
  server_options.idle_timeout = std::chrono::seconds(s.options.idle_timeout_seconds);
  server_options.max_connections = s.options.max_connections;
  for (const auto& list : s.options.trusted_proxies) server_options.trusted_proxies.add(list);
  s.server = std::make_unique<http::HttpServer>(server_options, router);
  s.server->on_upgrade([this](boost::asio::ip::tcp::socket socket, http::Request request,
                              std::unique_ptr<http::ConnectionSlot> slot) {
    feed::serve_realtime(*state_->realtime, std::move(socket), std::move(request), std::move(slot));
  });
}

// Both background writers stop before either goes: the commits of each wake the other.
AppServer::~AppServer() {
  state_->feed->stop();
  state_->push_worker.reset();
}

int AppServer::run() {
  unsigned short port = state_->server->listen();
  boost::asio::signal_set signals(state_->server->context(), SIGINT, SIGTERM);
  signals.async_wait([this](const boost::system::error_code&, int) { state_->server->stop(); });
  std::cout << "Brixel läuft auf http://localhost:" << port << std::endl;
  std::cout << "Öffentliche Adresse (Links in E-Mails): " << state_->public_url << std::endl;
  std::cout << "Öffentlicher Schlüssel: " << state_->keys.publishable_key << std::endl;
  std::cout << "Verbindungen höchstens: " << state_->server->max_connections() << std::endl;
  if (const auto& proxies = state_->server->trusted_proxies(); !proxies.empty())
    std::cout << "Vertrauenswürdige Proxys: " << proxies.describe() << std::endl;
  std::cout << "E-Mails gehen " << state_->mailer->destination() << std::endl;
  state_->server->run();
  log::line("server", "beendet");
  return 0;
}

}  // namespace brixel
