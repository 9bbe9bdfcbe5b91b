#include "api/predicates.hpp"
#include "product/timeaccount/area.hpp"

namespace brixel::product::timeaccount {

using namespace api::predicates;
using api::Policy;
using api::ServerColumn;
using Source = ServerColumn::Source;

void add_policies(api::PolicySet& all) {
  // Corrections are written once and never changed; who wrote them and when is the server's.
  Policy adjustments = table_policy("balance_adjustments");
  adjustments.select = in_org + " AND ({t}.user_id = :uid OR " + is_manager + ")";
  adjustments.insert_check = in_org + " AND (" + is_admin + " OR (:role = 'polier' AND :team = 1)) AND " +
                             "EXISTS (SELECT 1 FROM profiles adjusted WHERE adjusted.id = {t}.user_id AND "
                             "adjusted.organization_id = {t}.organization_id)";
  adjustments.server_columns.insert = {{"adjusted_by", Source::caller},
                                       {"adjusted_at", Source::now},
                                       {"created_at", Source::now},
                                       {.column = "deleted_at", .source = Source::fixed},
                                       {.column = "deleted_by", .source = Source::fixed}};
  all.add(adjustments);

  // The reset history is read by admins and written only by the reset procedures.
  Policy resets = table_policy("data_resets");
  resets.select = in_org + " AND " + is_admin;
  all.add(resets);
}

}  // namespace brixel::product::timeaccount
