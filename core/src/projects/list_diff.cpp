/*
 * Computes which items of an edited project list must be saved and which deleted. Items are
 * matched by their string "id" between the previous and next JSON arrays, and only the fields
 * listed for the list kind are compared, with optional defaults for missing values. diffPlan
 * returns indices into next plus ids to remove, and berechneDiff turns those indices into copies
 * of the items after resolving the kind name.
 */
#include "brixel/projects/list_diff.hpp"

#include <array>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "brixel/projects/item_ids.hpp"

namespace brixel::projects {
namespace {

struct Field {
  std::string_view name;
  std::optional<std::string_view> absent = std::nullopt;  // what a missing or null value counts as
};

// Only these fields decide whether an item changed; other keys in an item are ignored by the
// comparison.
constexpr std::array<Field, 2> TODO_FIELDS = {{{"text"}, {"done"}}};
constexpr std::array<Field, 1> NOTE_FIELDS = {{{"text"}}};
constexpr std::array<Field, 7> MATERIAL_FIELDS = {
    {{"title"}, {"qty"}, {"unit"}, {"done"}, {"location", "benötigt"}, {"articleId"}, {"milestoneId"}}};
constexpr std::array<Field, 8> WOOD_FIELDS = {{{"baumart"},
                                               {"sorte"},
                                               {"gueteklasse"},
                                               {"staerke_cm"},
                                               {"laenge_m"},
                                               {"stueckzahl"},
                                               {"festmeter"},
                                               {"note", ""}}};

std::span<const Field> compared(ListKind kind) {
  switch (kind) {
    case ListKind::Todos: return TODO_FIELDS;
    case ListKind::Material: return MATERIAL_FIELDS;
    case ListKind::Notes: return NOTE_FIELDS;
    case ListKind::Wood: return WOOD_FIELDS;
  }
  return {};
}

// Strict equality of plain values; nested values always count as changed.
bool sameScalar(const json::Value& a, const json::Value& b) {
  // Different kinds never match, so the number 1 differs from the string "1"; numbers compare as
  // exact doubles.
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case json::Value::Kind::Null: return true;
    case json::Value::Kind::Bool: return a.boolean == b.boolean;
    case json::Value::Kind::Number: return a.number == b.number;
    case json::Value::Kind::String: return a.string == b.string;
    default: return false;
  }
}

bool sameField(const json::Value& a, const json::Value& b, const Field& f) {
  const json::Value* x = a.find(f.name);
  const json::Value* y = b.find(f.name);
  // With a default, a missing or null value on either side is replaced before comparing.
  if (f.absent) {
    json::Value fallback;
    fallback.kind = json::Value::Kind::String;
    fallback.string = *f.absent;
    if (!x || x->isNull()) x = &fallback;
    if (!y || y->isNull()) y = &fallback;
  }
  // Without a default, two missing fields are equal and one missing field counts as a change.
  if (!x || !y) return x == y;
  return sameScalar(*x, *y);
}

std::string idOf(const json::Value& item) {
  const json::Value* id = item.isObject() ? item.find("id") : nullptr;
  // Non-objects and ids that are not strings both give the empty id.
  return id && id->isString() ? id->string : std::string();
}

}  // namespace

std::optional<ListKind> listKindOf(std::string_view kind) {
  if (kind == "todos") return ListKind::Todos;
  if (kind == "material") return ListKind::Material;
  if (kind == "notes") return ListKind::Notes;
  if (kind == "wood") return ListKind::Wood;
  return std::nullopt;
}

DiffPlan diffPlan(ListKind kind, const json::Value& previous, const json::Value& next) {
  DiffPlan plan;
  // A next value that is not an array yields an empty plan, with no upserts and no removals.
  if (!next.isArray()) return plan;
  std::unordered_map<std::string, const json::Value*> before;
  if (previous.isArray())
    for (const auto& item : previous.items)
      if (item.isObject()) before.emplace(idOf(item), &item);
  std::unordered_set<std::string> kept;
  for (std::size_t i = 0; i < next.items.size(); ++i) {
    const json::Value& item = next.items[i];
    if (!item.isObject()) continue;
    std::string id = idOf(item);
    kept.insert(id);
    auto old = before.find(id);
    // An item whose id was not in previous is new; the short-circuit in the field loop then avoids
    // dereferencing the end iterator.
    bool changed = old == before.end();
    for (const Field& f : compared(kind)) changed = changed || !sameField(*old->second, item, f);
    if (changed) plan.upsert.push_back(i);
  }
  if (previous.isArray())
    for (const auto& item : previous.items) {
      std::string id = idOf(item);
      // Only UUID ids are removed, so temporary "t_" ids are never deleted; inserting into kept
      // also stops a duplicate id from being removed twice.
      if (isUuid(id) && kept.insert(id).second) plan.remove.push_back(id);
    }
  return plan;
}

std::optional<ListDiff> berechneDiff(std::string_view kind, const json::Value& previous, const json::Value& next) {
  std::optional<ListKind> k = listKindOf(kind);
  if (!k) return std::nullopt;
  DiffPlan plan = diffPlan(*k, previous, next);
  ListDiff diff;
  // Upsert indices refer to next, so the items are copied from next in their list order.
  for (std::size_t i : plan.upsert) diff.upsert.push_back(next.items[i]);
  diff.remove = std::move(plan.remove);
  return diff;
}

}  // namespace brixel::projects
