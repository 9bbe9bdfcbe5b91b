#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "storage/object_store.hpp"
#include "util/crypto.hpp"

namespace brixel::storage {

namespace fs = std::filesystem;

bool valid_key(std::string_view key) {
  if (key.empty() || key.size() > 512) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = key.find('/', start);
    std::string_view segment = key.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty() || segment.size() > 200 || segment.front() == '.') return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::none_of(key.begin(), key.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '\\';
  });
}

namespace {

// Content types live in a hidden file beside the object (keys never start a segment with '.').
fs::path type_file(const fs::path& file) { return file.parent_path() / ("." + file.filename().string() + ".type"); }

void write_atomically(const fs::path& target, const std::string& bytes) {
  fs::path temporary = target.parent_path() / (".upload-" + crypto::random_text(12, "abcdefghijklmnopqrstuvwxyz0123456789"));
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open");
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      fs::remove(temporary);
      throw std::system_error(error, std::generic_category(), "write");
    }
    written += static_cast<std::size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) {
    fs::remove(temporary);
    throw std::runtime_error("fsync failed");
  }
  fs::rename(temporary, target);
}

class DiskStore final : public ObjectStore {
 public:
  explicit DiskStore(fs::path root) : root_(std::move(root)) { fs::create_directories(root_); }

  std::optional<std::uint64_t> put(const std::string& bucket, const std::string& key, const std::string& bytes,
                                   const std::string& content_type) override {
    fs::path file = path(bucket, key);
    fs::create_directories(file.parent_path());
    std::error_code error;
    std::optional<std::uint64_t> previous;
    if (auto size = fs::file_size(file, error); !error) previous = size;
    write_atomically(type_file(file), content_type);
    write_atomically(file, bytes);
    return previous;
  }

  std::optional<StoredObject> get(const std::string& bucket, const std::string& key) override {
    fs::path file = path(bucket, key);
    std::ifstream in(file, std::ios::binary);
    if (!in || !fs::is_regular_file(file)) return std::nullopt;
    StoredObject object;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    object.bytes = std::move(bytes).str();
    std::ifstream type(type_file(file));
    std::getline(type, object.content_type);
    return object;
  }

  std::optional<std::uint64_t> size(const std::string& bucket, const std::string& key) override {
    std::error_code error;
    auto bytes = fs::file_size(path(bucket, key), error);
    if (error) return std::nullopt;
    return bytes;
  }

  std::optional<std::uint64_t> remove(const std::string& bucket, const std::string& key) override {
    fs::path file = path(bucket, key);
    std::error_code error;
    auto size = fs::file_size(file, error);
    if (error || !fs::remove(file, error)) return std::nullopt;
    fs::remove(type_file(file), error);
    // Drop directories the removal left empty.
    fs::path bucket_root = root_ / bucket;
    for (fs::path dir = file.parent_path(); dir != bucket_root && dir.string().size() > bucket_root.string().size();
         dir = dir.parent_path())
      if (!fs::is_empty(dir, error) || !fs::remove(dir, error)) break;
    return size;
  }

  std::vector<std::string> list(const std::string& bucket, const std::string& prefix) override {
    std::vector<std::string> keys;
    fs::path bucket_root = root_ / bucket;
    // Walk only the directory the prefix names completely.
    auto slash = prefix.rfind('/');
    fs::path start = slash == std::string::npos ? bucket_root : bucket_root / prefix.substr(0, slash);
    std::error_code error;
    if (!fs::is_directory(start, error)) return keys;
    for (auto it = fs::recursive_directory_iterator(start, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      std::string name = it->path().filename().string();
      if (name.starts_with(".")) {
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file()) continue;
      std::string key = fs::relative(it->path(), bucket_root).generic_string();
      if (key.starts_with(prefix)) keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }

 private:
  fs::path path(const std::string& bucket, const std::string& key) const {
    if (!valid_key(bucket) || bucket.find('/') != std::string::npos || !valid_key(key))
      throw std::invalid_argument("invalid object key");
    return root_ / bucket / key;
  }

  fs::path root_;
};

}  // namespace

std::unique_ptr<ObjectStore> open_disk_store(fs::path root) { return std::make_unique<DiskStore>(std::move(root)); }

}  // namespace brixel::storage
