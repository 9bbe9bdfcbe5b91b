#include "schema/migrations/migrations.hpp"

namespace brixel::schema {

const std::vector<Migration>& product_migrations() {
  static const std::vector<Migration> all = {
      migrations::accounts_and_time(),
      migrations::auth(),
      migrations::changes_and_storage(),
      migrations::member_removals(),
  };
  return all;
}

}  // namespace brixel::schema
