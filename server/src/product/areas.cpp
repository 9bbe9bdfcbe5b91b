/*
 * Lists every product area once, in a fixed order, for the collectors of migrations, policies and
 * procedures.
 */
#include "product/absences/area.hpp"
#include "product/accounts/area.hpp"
#include "product/activity/area.hpp"
#include "product/files/area.hpp"
#include "product/notifications/area.hpp"
#include "product/projects/area.hpp"
#include "product/support/area.hpp"
#include "product/time/area.hpp"
#include "product/timeaccount/area.hpp"
#include "product/trash/area.hpp"

namespace brixel::product {

// A new area adds its include and one entry here.
const std::vector<Area>& areas() {
  // The vector is built on the first call only, so each area() runs once per process.
  static const std::vector<Area> all = {
      accounts::area(),
      time::area(),
      files::area(),
      projects::area(),
      absences::area(),
      activity::area(),
      support::area(),
      notifications::area(),
      timeaccount::area(),
      trash::area(),
  };
  // Later calls return this same vector.
  return all;
}

}  // namespace brixel::product
