/*
 * Builds schema migration 12, named hours, which creates five organisation-scoped tables (hour
 * categories, per-project report categories, project status reports, machines and guest workers)
 * and adds two indexes on time_entries. The column builders in the anonymous namespace give these
 * tables the same id, organisation reference, creator, creation time, position and colour
 * definitions, so changing one builder changes every table that uses it. Deleting an organisation
 * cascades to all five tables, and status and guest category are each limited by a check
 * constraint.
 */
#include "product/time/area.hpp"

namespace brixel::product::time {

using namespace schema;

namespace {

using T = Type;

// Required uuid that gets a random id by default; every table in this migration uses it for its id
// column.
Column id() { return col("id", T::uuid).required().random_id(); }
Column organization() { return col("organization_id", T::uuid).required().ref("organizations", "CASCADE"); }
// Nullable and without a default; nothing in the schema fills it.
Column creator() { return col("created_by", T::uuid); }
Column created() { return col("created_at", T::timestamptz).required().now(); }
// Defaults to 0, so rows inserted without a position all share position 0.
Column position() { return col("position", T::integer).required().def("0"); }
Column color() { return col("color", T::text).required().def("'#3b82f6'"); }

}  // namespace

Migration hours() {
  Table categories{"stunden_categories",
                   {id(), organization(), col("name", T::text).required(), color(), position(),
                    col("is_active", T::boolean).required().def("true"), creator(), created()}};
  categories.indexes = {{"organization_id"}};

  Table rapport{"rapport_categories",
                {id(), organization(), col("project_id", T::uuid).required().ref("projects", "CASCADE"),
                 col("name", T::text).required(), color(), position(), creator(), created()}};
  rapport.indexes = {{"project_id"}};

  Table reports{"project_status_reports",
                {id(), organization(), col("project_id", T::uuid).ref("projects", "CASCADE"),
                 col("site", T::text).required().def("''"), col("status", T::text).required(),
                 col("remaining_hours", T::number), col("blocked_until", T::date),
                 col("note", T::text).required().def("''"), creator(), created()}};
  // Only these three status strings pass; any other value makes the insert or update fail.
  reports.checks = {{"project_status_reports_status_check", "status IN ('fertig', 'mehr_zeit', 'blockiert')"}};
  reports.indexes = {{"organization_id", "project_id"}};

  Table machines{"org_machines",
                 {id(), organization(), col("name", T::text).required(), col("options", T::json),
                  col("operating_hours", T::number), col("maintenance_intervals", T::json),
                  col("is_active", T::boolean).required().def("true"), position(), creator(), created()}};
  machines.indexes = {{"organization_id"}};

  Table guests{"org_guest_workers",
               {id(), organization(), creator(), col("name", T::text).required(),
                col("job_title", T::text).required().def("''"),
                col("category", T::text).required().def("'aushilfe'"), col("personalnummer", T::text),
                col("hourly_rate", T::number), col("note", T::text).required().def("''"),
                col("is_active", T::boolean).required().def("true"), created()}};
  guests.checks = {{"org_guest_workers_category_check",
                    "category IN ('hilfsarbeiter', 'ferienjobber', 'aushilfe', 'sonstiges')"}};
  guests.indexes = {{"organization_id"}};

  // The leading 12 is the migration number, and "hours" is its name.
  return {12,
          "hours",
          {categories, rapport, reports, machines, guests, CreateIndex{"time_entries", {"project_id"}},
           CreateIndex{"time_entries", {"organization_id", "deleted_at"}}}};
}

}  // namespace brixel::product::time
