#include "api/policy_compiler.hpp"

#include <cctype>
#include <stdexcept>

#include "brixel/permissions/permissions.hpp"

namespace brixel::api {

namespace {

db::Value text_or_null(const std::string& text) { return text.empty() ? db::Value{db::Null{}} : db::Value{text}; }
db::Value one_or_zero(bool value) { return static_cast<std::int64_t>(value ? 1 : 0); }

// Every caller value a predicate may name; `profile` marks those read from the profile,
// which come from `brixel_caller` when the statement reads the profile itself.
struct Parameter {
  std::string_view name;
  db::Value (*value)(const Caller&);
  bool profile = true;
};
constexpr Parameter parameters[] = {
    {"uid", [](const Caller& c) { return text_or_null(c.user_id); }, false},
    {"org", [](const Caller& c) { return text_or_null(c.organization_id); }},
    {"role", [](const Caller& c) { return text_or_null(c.role); }},
    {"aal", [](const Caller& c) { return db::Value{c.aal}; }, false},
    {"super", [](const Caller& c) { return one_or_zero(c.is_superadmin); }},
    {"owner", [](const Caller& c) { return one_or_zero(c.is_owner); }},
    {"admin", [](const Caller& c) { return one_or_zero(c.is_admin); }},
    {"settings", [](const Caller& c) { return one_or_zero(c.may_manage_settings); }},
    {"wages", [](const Caller& c) { return one_or_zero(c.may_view_wages); }},
    {"team", [](const Caller& c) { return one_or_zero(c.may_manage_team); }},
    {"integration", [](const Caller& c) { return one_or_zero(c.may_use_integration); }},
};

// Core's member rights are parameters too, each named by its key (`:can_edit_project`).
const permissions::PermissionDef* member_right(std::string_view name) {
  for (const auto& known : permissions::MEMBER_PERMISSIONS)
    if (known.key == name) return &known;
  return nullptr;
}

db::Value member_value(const Caller& caller, std::string_view key) {
  return one_or_zero(permissions::flag(caller.member_rights, key));
}

// A stored boolean of a permission set (JSON column `c.<set>`) as 1/0, NULL when unset.
std::string stored_flag_sql(std::string_view set, std::string_view key, db::Dialect dialect) {
  std::string k(key), column = "c." + std::string(set);
  return dialect == db::Dialect::postgres
             ? "CASE jsonb_typeof(" + column + " -> '" + k + "') WHEN 'boolean' THEN "
               "CASE WHEN (" + column + " ->> '" + k + "') = 'true' THEN 1 ELSE 0 END END"
             : "CASE WHEN json_valid(" + column + ") THEN CASE json_type(" + column + ", '$.\"" + k +
               "\"') WHEN 'true' THEN 1 WHEN 'false' THEN 0 END END";
}

// The right `key` of core's polier permission set as SQL over the caller row `c`: admins and
// operators hold it, poliers as stored or by core's default, members not.
std::string right_sql(std::string_view key, db::Dialect dialect) {
  const permissions::PermissionDef* def = nullptr;
  for (const auto& known : permissions::POLIER_PERMISSIONS)
    if (known.key == key) def = &known;
  if (!def) throw std::logic_error("unknown polier permission " + std::string(key));
  return "CASE WHEN c.is_superadmin OR c.role = 'admin' THEN 1 WHEN c.role = 'polier' THEN COALESCE(" +
         stored_flag_sql("polier_permissions", key, dialect) + ", " + (def->fallback ? "1" : "0") + ") ELSE 0 END";
}

// The member right `key` as SQL over `c`, as core's memberRechte gives it: admins, poliers
// and operators hold what core grants those roles, everyone else as stored or by default.
std::string member_right_sql(const permissions::PermissionDef& def, db::Dialect dialect) {
  bool managers = permissions::flag(permissions::memberRechte({"admin", false}, ""), def.key);
  return "CASE WHEN c.is_superadmin OR c.role IN ('admin', 'polier') THEN " + std::string(managers ? "1" : "0") +
         " ELSE COALESCE(" + stored_flag_sql("member_permissions", def.key, dialect) + ", " +
         (def.fallback ? "1" : "0") + ") END";
}

// The caller value `:name` and whether it comes from the profile.
std::pair<db::Value, bool> parameter_value(std::string_view name, const Caller& caller) {
  for (const auto& parameter : parameters)
    if (parameter.name == name) return {parameter.value(caller), parameter.profile};
  if (member_right(name)) return {member_value(caller, name), true};
  throw std::logic_error("unknown policy parameter :" + std::string(name));
}

bool name_char(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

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
      while (end < predicate.size() && name_char(predicate[end])) ++end;
      std::string_view name = std::string_view(predicate).substr(i + 1, end - i - 1);
      auto [value, profile] = parameter_value(name, caller);
      if (profile && caller.profile_in_statement) {
        out += "(SELECT " + std::string(name) + " FROM brixel_caller)";
      } else {
        params.push_back(std::move(value));
        out += '?';
      }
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
  auto append = [&key](const db::Value& value) {
    key += '\x1f';
    if (auto* text = std::get_if<std::string>(&value)) key += *text;
    else if (auto* number = std::get_if<std::int64_t>(&value)) key += std::to_string(*number);
    else key += '\x1e';  // null
  };
  for (const auto& parameter : parameters) append(parameter.value(caller));
  for (const auto& right : permissions::MEMBER_PERMISSIONS) append(member_value(caller, right.key));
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

std::string caller_cte(const Caller& caller, db::Dialect dialect, db::Params& params) {
  // Without the second factor only the own profile stays in reach: no organisation, no rights.
  params.push_back(db::Value{caller.aal});
  params.push_back(text_or_null(caller.user_id));
  std::string values;
  for (const auto& [value, name] : std::initializer_list<std::pair<std::string, const char*>>{
           {"c.organization_id", "org"},
           {"c.role", "role"},
           {"CASE WHEN c.is_superadmin THEN 1 ELSE 0 END", "super"},
           {"CASE WHEN c.org_owner = c.id THEN 1 ELSE 0 END", "owner"},
           {"CASE WHEN c.is_superadmin OR c.role = 'admin' THEN 1 ELSE 0 END", "admin"},
           {right_sql("manage_settings", dialect), "settings"},
           {right_sql("view_wages", dialect), "wages"},
           {right_sql("manage_team", dialect), "team"},
           {right_sql(permissions::INTEGRATION_PERMISSION, dialect), "integration"}})
    values += (values.empty() ? "" : ", ") + std::string("CASE WHEN c.reachable THEN ") + value + " END AS " + name;
  for (const auto& right : permissions::MEMBER_PERMISSIONS)
    values += ", CASE WHEN c.reachable THEN " + member_right_sql(right, dialect) + " END AS " + std::string(right.key);
  return "brixel_caller AS (SELECT " + values +
         " FROM (SELECT p.id, p.organization_id, p.role, p.is_superadmin, o.owner_id AS org_owner, "
         "o.polier_permissions, o.member_permissions, (? = 'aal2' OR COALESCE(o.mfa_only_operations, false) OR NOT EXISTS (SELECT 1 FROM "
         "auth_mfa_factors f WHERE f.user_id = p.id AND f.status = 'verified')) AS reachable "
         "FROM profiles p LEFT JOIN organizations o ON o.id = p.organization_id WHERE p.id = ?) AS c)";
}

}  // namespace brixel::api
