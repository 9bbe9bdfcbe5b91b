#pragma once
#include "schema/schema.hpp"

namespace brixel::schema::migrations {

Migration accounts_and_time();

}  // namespace brixel::schema::migrations
