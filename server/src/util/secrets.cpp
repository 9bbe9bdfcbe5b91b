#include "util/secrets.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "util/crypto.hpp"

namespace brixel::secrets {

namespace {
constexpr std::string_view alphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
}

std::string new_publishable_key() {
  return "brixel_publishable_" + crypto::random_text(16, alphanumeric) + "_" +
         crypto::random_text(10, alphanumeric);
}

std::string new_signing_secret() { return crypto::base64url_encode(crypto::random_bytes(48)); }

std::string load_or_create(const std::filesystem::path& data_dir, const std::string& name,
                           const char* env_name, const std::function<std::string()>& generate) {
  if (const char* value = std::getenv(env_name); value && *value) return value;
  auto path = data_dir / name;
  if (std::filesystem::exists(path)) {
    std::ifstream in(path);
    std::string value;
    std::getline(in, value);
    if (!value.empty()) return value;
  }
  std::string value = generate();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw std::runtime_error("Kann " + path.string() + " nicht anlegen");
  std::string line = value + "\n";
  bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!ok) throw std::runtime_error("Kann " + path.string() + " nicht schreiben");
  return value;
}

}  // namespace brixel::secrets
