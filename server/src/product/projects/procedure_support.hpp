#pragma once
// What the project procedures share: refusals, the caller's project, bound inserts and the
// project row as the caller reads it.
#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brixel/permissions/permissions.hpp"
#include "db/value.hpp"
#include "rpc/registry.hpp"

namespace brixel::product::projects {

inline constexpr std::string_view PROJEKT_FEHLT = "Das Projekt wurde nicht gefunden.";
inline constexpr std::string_view ORDNER_FEHLT = "Der Ordner wurde nicht gefunden.";

[[noreturn]] void refuse(std::string_view message);
[[noreturn]] void reject(std::string_view message);
// Core's refusals: a missing right answers like a forbidden row, the rest as invalid input.
[[noreturn]] void refuse_by_rule(const std::string& message);

permissions::Actor actor_of(const api::Caller& caller);
void require_organization(const rpc::Call& call);

struct Project {
  std::string status;
  std::string created_by;
  bool system_default = false;
};

// A live project of the caller's organisation; nothing when there is none.
std::optional<Project> find_project(const rpc::Call& call, const std::string& id);
// The same, refused with PROJEKT_FEHLT when missing.
Project live_project(const rpc::Call& call, const std::string& id);
// Drafts are the admins' (operators count as admins).
bool sees_project(const api::Caller& caller, const Project& project);

permissions::Flags project_rights(const rpc::Call& call, const Project& project);

using Row = std::vector<std::pair<std::string_view, db::Value>>;
// `row` names columns of the calling file only; every value is bound.
void insert(const rpc::Call& call, std::string_view table, const Row& row);

// The project as the caller reads it: null for a draft the caller may not see, contact
// columns the caller may not see are null.
boost::json::value project_json(const rpc::Call& call, const std::string& id);

// The same id sent again by its creator (an offline queue replaying a creation whose answer
// was lost) answers the stored project; any other taken id is refused; nothing when free.
std::optional<boost::json::value> replayed(const rpc::Call& call, const std::string& id);
// A new project of the caller's organisation with the server's columns and `values`.
void insert_project(const rpc::Call& call, const std::string& id, const std::string& name, const std::string& status,
                    const Row& values);

bool folder_in_org(const rpc::Call& call, const std::string& folder_id);

}  // namespace brixel::product::projects
