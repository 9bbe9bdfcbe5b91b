#pragma once
#include "product/area.hpp"

// Absences (vacation, sickness, school …) with their requests and decisions.
namespace brixel::product::absences {

Area area();

// m0008: the absences table.
schema::Migration absences_table();
// absences and the visibility view absences_sichtbar.
void add_policies(api::PolicySet& all);

}  // namespace brixel::product::absences
