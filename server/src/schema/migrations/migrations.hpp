#pragma once
#include "schema/schema.hpp"

namespace brixel::schema::migrations {

Migration accounts_and_time();
Migration auth();
Migration changes_and_storage();
Migration member_removals();

}  // namespace brixel::schema::migrations
