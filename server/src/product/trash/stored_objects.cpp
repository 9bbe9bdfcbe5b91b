/*
 * Notes, inside the removing transaction, the stored photos of projects about to be removed for
 * good as rows of storage_removals. Once a removing procedure has committed, it deletes those
 * objects from the object store in batches and lowers the byte count. Each noted row is read in a
 * read transaction and deleted in its own write transaction.
 */
#include "product/trash/stored_objects.hpp"

#include <array>
#include <set>

#include "schema/values.hpp"
#include "storage/storage_service.hpp"
#include "util/crypto.hpp"
#include "util/log.hpp"

namespace brixel::product::trash {

namespace {

constexpr std::string_view PHOTO_BUCKET = "project-photos";

}  // namespace

void note_project_objects(rpc::Call& call, const std::string& where, const db::Params& params) {
  auto paths = call.session.query(
      "SELECT storage_path FROM project_photos WHERE project_id IN (SELECT id FROM projects WHERE " + where + ")", params);
  // Each photo path becomes one noted row, stamped with the current time. A null path is noted as
  // "".
  for (std::size_t r = 0; r < paths.rows.size(); ++r)
    call.session.query("INSERT INTO storage_removals (id, bucket, object_key, created_at) VALUES (?, ?, ?, ?)",
                       {crypto::random_uuid(), std::string(PHOTO_BUCKET), paths.text(r, 0).value_or(""),
                        schema::now_timestamp()});
}

void remove_noted_objects(std::string_view procedure, db::Database& database, storage::ObjectStore& store) {
  // Only these three procedures can have noted objects; any other procedure returns at once.
  static const std::set<std::string_view> removing = {"delete_trash_item", "empty_trash", "purge_all_expired_trash"};
  if (!removing.contains(procedure)) return;
  try {
    for (;;) {
      std::vector<std::array<std::string, 3>> batch;
      database.read([&](db::Session& session) {
        // Takes the oldest noted rows first, 100 at a time, and the loop ends when a read finds
        // none.
        auto rows = session.query("SELECT id, bucket, object_key FROM storage_removals ORDER BY created_at, id LIMIT 100");
        for (std::size_t r = 0; r < rows.rows.size(); ++r)
          batch.push_back({rows.text(r, 0).value_or(""), rows.text(r, 1).value_or(""), rows.text(r, 2).value_or("")});
      });
      if (batch.empty()) return;
      for (const auto& noted : batch) {
        const std::string& bucket = noted[1];
        const std::string& key = noted[2];
        // The noted row is deleted even when its key is invalid or remove reports no size, so it
        // is not taken up again. The byte count drops only by the size remove reported.
        if (storage::valid_key(key))
          if (auto size = store.remove(bucket, key)) storage::count_bytes(database, bucket, key, -static_cast<std::int64_t>(*size));
        database.write([&](db::Session& session) { session.query("DELETE FROM storage_removals WHERE id = ?", {noted[0]}); });
      }
    }
  } catch (const std::exception& error) {
    // The rows stay noted; the next removing procedure takes them up again.
    log::line("trash", std::string("Gespeicherte Dateien nicht entfernt: ") + error.what());
  }
}

}  // namespace brixel::product::trash
