#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "api/policy.hpp"
#include "brixel/trash/trash.hpp"
#include "rpc/registry.hpp"

// The trash's view of a table: which type it holds, which of its rows lie in the caller's
// trash, and removing rows for good with what points at them.
namespace brixel::product::trash {

// A trash type whose table exists, with the table's policy.
struct Kind {
  const ::brixel::trash::TrashType& type;
  const schema::Table& table;
  const api::Policy& policy;
};

// The type `type`; unknown types and types whose table does not exist yet are refused.
Kind kind_of(const rpc::Call& call, const std::string& type);
// Every type whose table exists.
std::vector<Kind> existing_kinds(const schema::Catalog& catalog);

// Rows (alias {t}) of the type in the caller's organisation, as the trash scopes them.
std::string in_scope(const Kind& kind);
// Rows in the trash that the caller sees there: in scope, deleted, and unless the caller sees
// everything, the caller's own.
std::string in_trash(const Kind& kind, const api::Caller& caller);
// Whether the row `id` meets `predicate` (alias {t}).
bool row_meets(rpc::Call& call, const Kind& kind, const std::string& predicate, const std::string& id);

// A further condition on the rows (alias r0, `?` bound to `params`).
struct Condition {
  std::string sql;
  db::Params params;
};

// Removes the rows of `predicate` (alias {t}) and `also` for good in the caller's
// transaction: the row guards (before) when `guarded`, then what points at the rows is
// detached, then the rows go. Returns how many went.
std::int64_t remove_rows(rpc::Call& call, const Kind& kind, const std::string& predicate, const Condition& also,
                         bool guarded);

}  // namespace brixel::product::trash
