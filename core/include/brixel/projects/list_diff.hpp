#pragma once
// What to write and what to delete when a project's child list is saved.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brixel/json/json.hpp"

namespace brixel::projects {

enum class ListKind { Todos, Material, Notes, Wood };

// "todos", "material", "notes", "wood"; nothing for any other name.
std::optional<ListKind> listKindOf(std::string_view kind);

// Positions into `next` of the items to write, in list order, and the ids to delete,
// in the order of `previous`.
struct DiffPlan {
  std::vector<std::size_t> upsert;
  std::vector<std::string> remove;
};

// Items are objects with an `id`. An item is written when its id is not in `previous` or
// one of the kind's compared fields differs; an id of `previous` is deleted when it is a
// uuid and missing from `next`. A `previous` that is no array (null: not known) deletes
// nothing and writes every item; a `next` that is no array changes nothing.
DiffPlan diffPlan(ListKind kind, const json::Value& previous, const json::Value& next);

struct ListDiff {
  std::vector<json::Value> upsert;  // the items of `next` as given, every field kept
  std::vector<std::string> remove;
};

// As diffPlan with the items themselves; nothing for an unknown kind.
std::optional<ListDiff> berechneDiff(std::string_view kind, const json::Value& previous, const json::Value& next);

}  // namespace brixel::projects
