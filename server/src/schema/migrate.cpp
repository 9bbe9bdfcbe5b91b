#include "schema/schema.hpp"
#include "util/log.hpp"

namespace brixel::schema {

void migrate(db::Database& database, const Catalog& catalog, const std::function<void(db::Session&)>& then) {
  database.write([&](db::Session& session) {
    // Several server processes may start at once on one PostgreSQL database.
    if (session.dialect() == db::Dialect::postgres) session.query("SELECT pg_advisory_xact_lock(7234001)");
    session.query(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT "
        "NULL, applied_at TEXT NOT NULL)");
    auto current = session.query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations").integer(0, 0).value_or(0);
    if (current > catalog.latest_version())
      throw std::runtime_error("Die Datenbank hat Version " + std::to_string(current) +
                               ", dieser Server kennt nur bis " +
                               std::to_string(catalog.latest_version()) + ". Bitte Brixel aktualisieren.");
    for (const auto& migration : catalog.migrations()) {
      if (migration.version <= current) continue;
      for (const auto& step : migration.steps) {
        for (const auto& statement : ddl(step, session.dialect())) session.query(statement);
        if (auto* fill = std::get_if<Fill>(&step)) fill->run(session);
      }
      session.query("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, CURRENT_TIMESTAMP)",
                    {static_cast<std::int64_t>(migration.version), migration.name,
});
      log::line("db", "Migration " + std::to_string(migration.version) + " " + migration.name + " angewendet");
    }
    if (then) then(session);
  });
}

}  // namespace brixel::schema
