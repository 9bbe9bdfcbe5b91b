/*
 * Keeps the change-capture triggers in step with the schema and policies. captured picks the
 * tables a policy reads directly with a select rule. trigger_ddl builds statements that always
 * drop a table's triggers and, for captured tables, recreate them. sync_triggers runs these once
 * for each table declared in the migrations. On Postgres every table's trigger calls one shared
 * plpgsql function that records the jsonb row images in _changes and sends a notification;
 * otherwise each operation gets its own trigger that builds the row JSON in SQLite syntax.
 */
#include "feed/triggers.hpp"

#include <set>

#include "api/policy.hpp"

namespace brixel::feed {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// A column of NEW/OLD as a JSON value typed as the API answers it.
std::string sqlite_json_value(const schema::Column& column, const char* image) {
  // Booleans become JSON true, false or null. json and text_array columns are embedded as JSON
  // when the stored text is valid JSON, and as a JSON string otherwise. Other columns pass through
  // for json_object to encode.
  std::string ref = std::string(image) + "." + quoted(column.name);
  switch (column.type) {
    case schema::Type::boolean:
      return "json(CASE WHEN " + ref + " IS NULL THEN 'null' WHEN " + ref + " THEN 'true' ELSE 'false' END)";
    case schema::Type::json:
    case schema::Type::text_array:
      return "json(CASE WHEN json_valid(" + ref + ") THEN " + ref + " ELSE json_quote(" + ref + ") END)";
    default: return ref;
  }
}

// json_object takes at most 127 arguments: wider rows are completed with json_set.
std::string sqlite_row_object(const schema::Table& table, const char* image) {
  // 60 name/value pairs use 120 arguments, under the limit. For example, 130 columns give
  // json_object for columns 0–59, then json_set adding 60–119 and json_set adding 120–129, using
  // '$."name"' paths.
  constexpr std::size_t per_call = 60;
  std::string object;
  for (std::size_t start = 0; start < table.columns.size(); start += per_call) {
    std::string pairs;
    for (std::size_t i = start; i < std::min(table.columns.size(), start + per_call); ++i) {
      const auto& column = table.columns[i];
      if (!pairs.empty()) pairs += ", ";
      pairs += (start == 0 ? "'" + column.name + "'" : "'$.\"" + column.name + "\"'") + ", " +
               sqlite_json_value(column, image);
    }
    object = start == 0 ? "json_object(" + pairs + ")" : "json_set(" + object + ", " + pairs + ")";
  }
  return object;
}

std::string trigger_name(const std::string& table, const char* operation) {
  // One trigger per table and operation, so dropping them by name affects only that table.
  return quoted("_changes_" + table + "_" + operation);
}

}  // namespace

bool captured(const api::PolicySet& policies, const std::string& table) {
  const api::Policy* policy = policies.find(table);
  // Tables that are only read through another table's policy are not captured.
  return policy && policy->source_table == table && policy->select.has_value();
}

std::vector<std::string> trigger_ddl(const schema::Table& table, db::Dialect dialect, bool capture) {
  std::vector<std::string> statements;
  if (dialect == db::Dialect::postgres) {
    // On Postgres the trigger name is the same on every table, since a trigger belongs to its
    // table.
    statements.push_back("DROP TRIGGER IF EXISTS \"_changes_capture\" ON " + quoted(table.name));
    if (capture)
      statements.push_back("CREATE TRIGGER \"_changes_capture\" AFTER INSERT OR UPDATE OR DELETE ON " +
                           quoted(table.name) + " FOR EACH ROW EXECUTE FUNCTION \"_changes_capture\"()");
    return statements;
  }
  struct Operation {
    const char* name;
    const char* event;
    const char* new_image;
    const char* old_image;
  };
  for (const Operation& op : {Operation{"insert", "INSERT", "NEW", nullptr},
                              Operation{"update", "UPDATE", "NEW", "OLD"},
                              Operation{"delete", "DELETE", nullptr, "OLD"}}) {
    // The drop happens even without capture, so a table that loses its select policy stops being
    // recorded.
    statements.push_back("DROP TRIGGER IF EXISTS " + trigger_name(table.name, op.name));
    if (!capture) continue;
    std::string new_row = op.new_image ? sqlite_row_object(table, op.new_image) : "NULL";
    std::string old_row = op.old_image ? sqlite_row_object(table, op.old_image) : "NULL";
    statements.push_back("CREATE TRIGGER " + trigger_name(table.name, op.name) + " AFTER " + op.event +
                         " ON " + quoted(table.name) + " BEGIN INSERT INTO \"_changes\" (table_name, type, "
                         "new_row, old_row) VALUES ('" + table.name + "', '" + op.event + "', " +
                         new_row + ", " + old_row + "); END");
  }
  return statements;
}

void sync_triggers(db::Session& session, const schema::Catalog& catalog, const api::PolicySet& policies) {
  if (session.dialect() == db::Dialect::postgres) {
    // One capture function for all tables; NOTIFY wakes the feeds of every server process.
    session.query("CREATE SEQUENCE IF NOT EXISTS \"_changes_id_seq\"");
    session.query("ALTER TABLE \"_changes\" ALTER COLUMN id SET DEFAULT nextval('\"_changes_id_seq\"')");
    session.query(
        "CREATE OR REPLACE FUNCTION \"_changes_capture\"() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "BEGIN\n"
        // Writers that capture changes take turns until they commit, so change ids
        // follow commit order and readers never skip a late-committing lower id.
        "  PERFORM pg_advisory_xact_lock(7234002);\n"
        "  INSERT INTO \"_changes\" (table_name, type, new_row, old_row) VALUES (TG_TABLE_NAME, TG_OP,\n"
        "    CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END, CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END);\n"
        "  PERFORM pg_notify('brixel_changes', '');\n"
        "  RETURN NULL;\n"
        "END $$");
  }
  // A table declared in several migrations is handled once, using its current catalog definition.
  std::set<std::string> done;
  for (const auto& migration : catalog.migrations())
    for (const auto& step : migration.steps)
      if (auto* declared = std::get_if<schema::Table>(&step); declared && done.insert(declared->name).second)
        for (const auto& statement :
             trigger_ddl(*catalog.table(declared->name), session.dialect(), captured(policies, declared->name)))
          session.query(statement);
}

}  // namespace brixel::feed
