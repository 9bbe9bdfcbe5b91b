#include "product/absences/area.hpp"

namespace brixel::product::absences {

using namespace schema;

Migration absences_table() {
  using T = Type;
  // Who decided, wrote or deleted a row stays recorded after the person has gone: plain ids,
  // as in the time tables.
  Table absences{"absences",
                 {col("id", T::uuid).required().random_id(),
                  col("organization_id", T::uuid).required().ref("organizations", "CASCADE"),
                  col("user_id", T::uuid).required().ref("profiles", "CASCADE"),
                  col("type", T::text).required(),
                  col("from_date", T::date).required(),
                  col("to_date", T::date).required(),
                  col("hours", T::number),
                  col("status", T::text).required().def("'genommen'"),
                  col("approval_status", T::text).required().def("'beantragt'"),
                  col("decided_by", T::uuid),
                  col("decided_at", T::timestamptz),
                  col("approval_note", T::text),
                  col("note", T::text).required().def("''"),
                  col("created_by", T::uuid),
                  col("created_at", T::timestamptz).required().now(),
                  col("updated_at", T::timestamptz).required().now(),
                  col("deleted_at", T::timestamptz),
                  col("deleted_by", T::uuid)}};
  absences.checks = {
      {"absences_type_check",
       "type IN ('Urlaub', 'Krank', 'Überstunden', 'SKUG', 'Sonstiges', 'Berufsschule', 'ÜBA')",
       "Unbekannte Art der Abwesenheit. Möglich sind Urlaub, Krank, Überstunden, SKUG, Sonstiges, Berufsschule und ÜBA."},
      {"absences_status_check", "status IN ('genommen', 'geplant')",
       "Eine Abwesenheit ist entweder genommen oder geplant."},
      {"absences_approval_status_check", "approval_status IN ('beantragt', 'genehmigt', 'abgelehnt')",
       "Eine Abwesenheit ist beantragt, genehmigt oder abgelehnt."},
      {"absences_dates_check", "from_date <= to_date",
       "Der letzte Tag einer Abwesenheit darf nicht vor dem ersten liegen."},
      {"absences_hours_check", "hours IS NULL OR (hours > 0 AND hours <= 24)",
       "Stunden einer Abwesenheit müssen größer als 0 und höchstens 24 sein."}};
  // Calendars and lists ask by period, per organisation or person; the office asks for requests.
  absences.indexes = {{"organization_id", "from_date", "to_date"},
                      {"user_id", "from_date", "to_date"},
                      {"organization_id", "approval_status"}};
  return {8, "absences", {absences}};
}

}  // namespace brixel::product::absences
