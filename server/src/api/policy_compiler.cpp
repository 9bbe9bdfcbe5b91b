#include "api/policy_compiler.hpp"

#include <cctype>

namespace brixel::api {

namespace {

db::Value text_or_null(const std::string& text) { return text.empty() ? db::Value{db::Null{}} : db::Value{text}; }
db::Value one_or_zero(bool value) { return static_cast<std::int64_t>(value ? 1 : 0); }

// Every caller value a predicate may name.
struct Parameter {
  std::string_view name;
  db::Value (*value)(const Caller&);
};
constexpr Parameter parameters[] = {
    {"uid", [](const Caller& c) { return text_or_null(c.user_id); }},
    {"org", [](const Caller& c) { return text_or_null(c.organization_id); }},
    {"role", [](const Caller& c) { return text_or_null(c.role); }},
    {"aal", [](const Caller& c) { return db::Value{c.aal}; }},
    {"super", [](const Caller& c) { return one_or_zero(c.is_superadmin); }},
    {"owner", [](const Caller& c) { return one_or_zero(c.is_owner); }},
    {"admin", [](const Caller& c) { return one_or_zero(c.is_admin); }},
    {"settings", [](const Caller& c) { return one_or_zero(c.may_manage_settings); }},
    {"wages", [](const Caller& c) { return one_or_zero(c.may_view_wages); }},
    {"team", [](const Caller& c) { return one_or_zero(c.may_manage_team); }},
    {"integration", [](const Caller& c) { return one_or_zero(c.may_use_integration); }},
};

db::Value caller_value(std::string_view name, const Caller& caller) {
  for (const auto& parameter : parameters)
    if (parameter.name == name) return parameter.value(caller);
  throw std::logic_error("unknown policy parameter :" + std::string(name));
}

// The predicate with `{t}` replaced and caller values turned into bound parameters.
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

}  // namespace

std::string binding_key(const Caller& caller) {
  std::string key = caller.authenticated ? "1" : "0";
  for (const auto& parameter : parameters) {
    key += '\x1f';
    auto value = parameter.value(caller);
    if (auto* text = std::get_if<std::string>(&value)) key += *text;
    else if (auto* number = std::get_if<std::int64_t>(&value)) key += std::to_string(*number);
    else key += '\x1e';  // null
  }
  return key;
}

std::string read_column(const Policy& policy, const Caller& caller, const std::string& alias,
                        const std::string& column, db::Params& params) {
  auto mask = policy.masks.find(column);
  if (mask != policy.masks.end()) return bind_predicate(mask->second, alias, caller, params);
  std::string quoted = alias + ".\"";
  for (char c : column) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string read_rows(const Policy& policy, const Caller& caller, const std::string& alias, db::Params& params) {
  return policy.select ? bind_predicate(*policy.select, alias, caller, params) : std::string("1 = 0");
}

std::string write_rule(const std::string& predicate, const Caller& caller, const std::string& alias,
                       db::Params& params) {
  return bind_predicate(predicate, alias, caller, params);
}

}  // namespace brixel::api
