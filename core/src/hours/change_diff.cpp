#include "brixel/hours/change_diff.hpp"

namespace brixel::hours {

namespace {

void appendString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += {'\\', static_cast<char>(c)};
    else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else out += static_cast<char>(c);
  }
  out += '"';
}

}  // namespace

std::vector<FieldChange> aenderungsFelder(const EntryFields& before, const EntryFields& after) {
  std::vector<FieldChange> out;
  auto text = [&](const char* key, const std::string& a, const std::string& b) {
    if (a != b) out.push_back({key, a, b, false});
  };
  text("from", before.from, after.from);
  text("to", before.to, after.to);
  if (before.pauseMin != after.pauseMin)
    out.push_back({"pauseMin", std::to_string(before.pauseMin), std::to_string(after.pauseMin), true});
  text("site", before.site, after.site);
  text("note", before.note, after.note);
  text("taetigkeit", before.taetigkeit, after.taetigkeit);
  text("categoryId", before.categoryId, after.categoryId);
  text("userId", before.userId, after.userId);
  return out;
}

std::string aenderungsJson(const std::vector<FieldChange>& changes, bool after) {
  std::string out = "{";
  for (const auto& change : changes) {
    if (out.size() > 1) out += ',';
    appendString(out, change.key);
    out += ':';
    const std::string& value = after ? change.after : change.before;
    if (change.number) out += value;
    else appendString(out, value);
  }
  return out + "}";
}

}  // namespace brixel::hours
