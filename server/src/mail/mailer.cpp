#include "mail/mailer.hpp"

#include <curl/curl.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "util/crypto.hpp"

namespace brixel::mail {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string rfc2822_date() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return buffer;
}

std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// Header text outside ASCII goes out as an RFC 2047 encoded word.
std::string header_text(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return "=?UTF-8?B?" + base64(text) + "?=";
  return text;
}

bool header_safe(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

std::string host_of(const std::string& address) {
  auto at = address.rfind('@');
  return at == std::string::npos ? std::string("localhost") : address.substr(at + 1);
}

class OutboxMailer : public Mailer {
 public:
  OutboxMailer(fs::path directory, std::string from) : directory_(std::move(directory)), from_(std::move(from)) {}

  void send(const Message& message) override {
    fs::create_directories(directory_);
    // Names sort in sending order.
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[48];
    std::size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    std::snprintf(stamp + length, sizeof stamp - length, ".%06lldZ-%06llu", static_cast<long long>(micros),
                  static_cast<unsigned long long>(++sequence_ % 1000000));
    fs::path file = directory_ / (std::string(stamp) + "-" + crypto::random_uuid().substr(0, 8) + ".eml");
    std::ofstream out(file, std::ios::binary);
    out << render(message, from_, host_of(from_));
    if (!out) throw std::runtime_error("outbox not writable");
  }
  std::string destination() const override { return "als .eml-Dateien in " + directory_.string(); }

 private:
  fs::path directory_;
  std::string from_;
  std::atomic<unsigned long long> sequence_{0};
};

struct Upload {
  const std::string& data;
  std::size_t sent = 0;
};

std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  std::size_t length = std::min(size * count, upload->data.size() - upload->sent);
  std::copy_n(upload->data.data() + upload->sent, length, buffer);
  upload->sent += length;
  return length;
}

class SmtpMailer : public Mailer {
 public:
  SmtpMailer(std::string url, std::string user, std::string password, std::string from)
      : url_(std::move(url)), user_(std::move(user)), password_(std::move(password)), from_(std::move(from)) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  void send(const Message& message) override {
    std::string data = render(message, from_, host_of(from_));
    Upload upload{data};
    CURL* curl = curl_easy_init();
    if (!curl) throw std::runtime_error("SMTP unavailable");
    std::string envelope_from = "<" + from_ + ">";
    std::string rcpt = "<" + message.to + ">";
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    if (!user_.empty()) {
      curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
    }
    // Credentials never travel without TLS; an unauthenticated relay may stay plain.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(user_.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, envelope_from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) throw std::runtime_error(std::string("SMTP: ") + curl_easy_strerror(result));
  }
  std::string destination() const override {
    // The address without user information.
    auto scheme = url_.find("://");
    auto at = url_.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    std::string shown = at == std::string::npos ? url_ : url_.substr(0, scheme + 3) + url_.substr(at + 1);
    return "über SMTP (" + shown + ")";
  }

 private:
  std::string url_, user_, password_, from_;
};

}  // namespace

std::string render(const Message& message, const std::string& from, const std::string& message_id_host) {
  if (!header_safe(message.to) || !header_safe(message.subject) || !header_safe(from))
    throw std::runtime_error("invalid mail header");
  std::string out;
  out += "From: Brixel <" + from + ">\r\n";
  out += "To: " + message.to + "\r\n";
  out += "Subject: " + header_text(message.subject) + "\r\n";
  out += "Date: " + rfc2822_date() + "\r\n";
  out += "Message-ID: <" + crypto::random_uuid() + "@" + message_id_host + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Transfer-Encoding: 8bit\r\n\r\n";
  for (char c : message.text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  if (!out.ends_with("\r\n")) out += "\r\n";
  return out;
}

std::unique_ptr<Mailer> mailer_from_environment(const fs::path& data_dir) {
  std::string from = env("BRIXEL_MAIL_FROM");
  if (from.empty()) from = "noreply@brixel.local";
  std::string url = env("BRIXEL_SMTP_URL");
  if (url.empty()) return std::make_unique<OutboxMailer>(data_dir / "outbox", from);
  return std::make_unique<SmtpMailer>(url, env("BRIXEL_SMTP_USER"), env("BRIXEL_SMTP_PASSWORD"), from);
}

}  // namespace brixel::mail
