#pragma once
#include <string>
#include <string_view>

#include "db/database.hpp"

namespace brixel::product::projects {

// Name of the organisation's general pseudo-project.
inline constexpr std::string_view PSEUDO_PROJECT_NAME = "Allgemein";

// The general pseudo-project of a new organisation (at most one per organisation: a second
// one fails on its unique index).
void create_pseudo_project(db::Session& session, const std::string& organization_id);

}  // namespace brixel::product::projects
