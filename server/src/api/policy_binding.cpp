#include <cctype>

#include "api/policy.hpp"

namespace brixel::api {

namespace {

db::Value caller_value(std::string_view name, const Caller& caller) {
  auto text_or_null = [](const std::string& text) -> db::Value {
    return text.empty() ? db::Value{db::Null{}} : db::Value{text};
  };
  if (name == "uid") return text_or_null(caller.user_id);
  if (name == "org") return text_or_null(caller.organization_id);
  if (name == "role") return text_or_null(caller.role);
  if (name == "aal") return caller.aal;
  if (name == "super") return static_cast<std::int64_t>(caller.is_superadmin ? 1 : 0);
  if (name == "owner") return static_cast<std::int64_t>(caller.is_owner ? 1 : 0);
  if (name == "settings") return static_cast<std::int64_t>(caller.may_manage_settings ? 1 : 0);
  throw std::logic_error("unknown policy parameter :" + std::string(name));
}

}  // namespace

std::string bind_predicate(const std::string& predicate, const std::string& alias,
                           const Caller& caller, db::Params& params) {
  std::string out;
  out.reserve(predicate.size() + 16);
  for (std::size_t i = 0; i < predicate.size(); ++i) {
    char c = predicate[i];
    if (c == '{' && predicate.compare(i, 3, "{t}") == 0) {
      out += alias;
      i += 2;
    } else if (c == ':' && i + 1 < predicate.size() && std::isalpha(static_cast<unsigned char>(predicate[i + 1]))) {
      std::size_t end = i + 1;
      while (end < predicate.size() && std::isalpha(static_cast<unsigned char>(predicate[end]))) ++end;
      params.push_back(caller_value(std::string_view(predicate).substr(i + 1, end - i - 1), caller));
      out += '?';
      i = end - 1;
    } else {
      out += c;
    }
  }
  return "(" + out + ")";
}

}  // namespace brixel::api
