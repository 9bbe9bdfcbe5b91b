#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace brixel::mail {

struct Message {
  std::string to;
  std::string subject;
  std::string text;  // plain UTF-8 text, lines separated by '\n'
};

// Sends mail; throws std::runtime_error when the mail could not be handed over.
class Mailer {
 public:
  virtual ~Mailer() = default;
  virtual void send(const Message& message) = 0;
  // Where mail goes, for the start-up line (never a password).
  virtual std::string destination() const = 0;
};

// SMTP when BRIXEL_SMTP_URL is set, otherwise .eml files in `<data_dir>/outbox`.
std::unique_ptr<Mailer> mailer_from_environment(const std::filesystem::path& data_dir);

// The whole message in Internet mail format, CRLF line ends.
std::string render(const Message& message, const std::string& from, const std::string& message_id_host);

}  // namespace brixel::mail
