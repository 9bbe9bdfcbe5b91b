#pragma once
#include <array>
#include <string>
#include <string_view>

#include "product/area.hpp"

// The project store: projects, their child lists, folders, tags, pins, templates,
// assignments and milestones; creation, templates and status changes as procedures.
namespace brixel::product::projects {

Area area();

schema::Migration projects_store();
void add_policies(api::PolicySet& all);
void register_procedures(rpc::Registry& registry);
// Duplicating and the bulk status and folder changes of the hub.
void register_hub_procedures(rpc::Registry& registry);

// Read predicate for rows of other areas that hang on a project by `column`: the project is
// null or one the caller reads (drafts are the admins').
std::string project_visible(const std::string& column);

// The client's contact columns and the member right that shows each; without it the column
// reads as null.
struct ContactMask {
  std::string_view column;
  std::string_view right;
};
inline constexpr std::array<ContactMask, 4> CONTACT_MASKS = {{{"client", "show_project_client"},
                                                              {"address", "show_project_address"},
                                                              {"client_phone", "show_project_phone"},
                                                              {"client_email", "show_project_email"}}};

}  // namespace brixel::product::projects
