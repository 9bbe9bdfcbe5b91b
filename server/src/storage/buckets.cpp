#include "storage/buckets.hpp"

#include <vector>

namespace brixel::storage {

namespace {

constexpr std::size_t megabytes = 1024 * 1024;

const std::set<std::string> photos = {"image/jpeg", "image/png", "image/webp", "image/heic"};
const std::set<std::string> logos = {"image/jpeg", "image/png", "image/webp", "image/gif"};
// Documents, exports and scans; nothing a browser would run (no HTML, SVG or scripts).
const std::set<std::string> documents = {
    "application/pdf", "image/jpeg", "image/png", "image/webp", "image/heic", "text/plain", "text/csv",
    "application/xml", "text/xml", "application/zip", "application/json", "application/octet-stream",
    "application/msword", "application/vnd.ms-excel",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document"};

const std::vector<Bucket>& buckets() {
  static const std::vector<Bucket> all = {
      {"project-photos", Owner::organization, 10 * megabytes, photos},
      {"private-photos", Owner::user, 10 * megabytes, photos},
      {"org-documents", Owner::organization, 10 * megabytes, documents},
      {"org-logos", Owner::organization, 2 * megabytes, logos},
      {"wiki-photos", Owner::organization, 10 * megabytes, photos},
      {"cockpit-documents", Owner::platform, 10 * megabytes, documents},
  };
  return all;
}

}  // namespace

const Bucket* find_bucket(std::string_view name) {
  for (const auto& bucket : buckets())
    if (bucket.name == name) return &bucket;
  return nullptr;
}

std::string owner_segment(const Bucket& bucket, const api::Caller& caller) {
  switch (bucket.owner) {
    case Owner::organization: return caller.organization_id;
    case Owner::user: return caller.user_id;
    case Owner::platform: return {};
  }
  return {};
}

bool allowed(const Bucket& bucket, Action action, const api::Caller& caller) {
  if (!caller.authenticated || caller.needs_second_factor) return false;
  if (bucket.owner == Owner::platform) return caller.is_superadmin;
  if (bucket.owner == Owner::user) return true;
  if (caller.organization_id.empty()) return false;
  bool admin = caller.is_admin;  // platform operators count as admins
  bool manager = admin || caller.role == "polier";
  // The logo is the admins' to change; clearing a whole project folder (archiving) is for
  // admins and foremen.
  if (bucket.name == "org-logos" && (action == Action::put || action == Action::remove)) return admin;
  if (action == Action::remove_prefix) return bucket.name == "org-logos" || bucket.name == "wiki-photos" ? admin : manager;
  return true;
}

std::string media_type(std::string_view content_type) {
  std::string out(content_type.substr(0, content_type.find(';')));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace brixel::storage
