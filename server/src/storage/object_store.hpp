#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Objects by bucket and key. Keys reach a store only after validation (storage/keys.hpp).
namespace brixel::storage {

struct StoredObject {
  std::string bytes;
  std::string content_type;
};

class ObjectStore {
 public:
  virtual ~ObjectStore() = default;
  // Replaces the object atomically; returns the size of the object it replaced, if any.
  virtual std::optional<std::uint64_t> put(const std::string& bucket, const std::string& key,
                                           const std::string& bytes, const std::string& content_type) = 0;
  virtual std::optional<StoredObject> get(const std::string& bucket, const std::string& key) = 0;
  // The size of the object; nothing when there is none.
  virtual std::optional<std::uint64_t> size(const std::string& bucket, const std::string& key) = 0;
  // Returns the size of the removed object; nothing when there was none.
  virtual std::optional<std::uint64_t> remove(const std::string& bucket, const std::string& key) = 0;
  // Keys beginning with `prefix`, sorted.
  virtual std::vector<std::string> list(const std::string& bucket, const std::string& prefix) = 0;
};

// Files under `root`/<bucket>/<key>; the content type sits next to each file.
std::unique_ptr<ObjectStore> open_disk_store(std::filesystem::path root);

// Object keys: relative, '/'-separated, no empty, "." or ".." segments, no segment starting
// with '.', no control characters or backslashes, at most 512 bytes.
bool valid_key(std::string_view key);

}  // namespace brixel::storage
