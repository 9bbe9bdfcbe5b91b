#include <algorithm>

#include "brixel/trash/trash.hpp"

namespace brixel::trash {

const TrashType* findTrashType(std::string_view type) {
  auto found = std::ranges::find(TRASH_TYPES, type, &TrashType::type);
  return found == TRASH_TYPES.end() ? nullptr : &*found;
}

std::string trashTypeLabel(std::string_view type) {
  const TrashType* t = findTrashType(type);
  return std::string(t ? t->label : type);
}

std::string trashTypeIcon(std::string_view type) {
  const TrashType* t = findTrashType(type);
  return std::string(t ? t->icon : "trash-2");
}

std::string getTrashFilter(std::string_view type) {
  const TrashType* t = findTrashType(type);
  return std::string(t ? t->group : "sonstiges");
}

bool trashSeesAll(std::string_view role) { return role == "admin" || role == "polier"; }

std::string trashOwnerColumn(std::string_view type) {
  const TrashType* t = findTrashType(type);
  bool personal = type == "time_entry" || type == "absence" || (t && t->scope == Scope::own_user);
  return personal ? "user_id" : "created_by";
}

int trashDaysRemaining(std::int64_t elapsedMs) {
  constexpr std::int64_t DAY = 24LL * 60 * 60 * 1000;
  std::int64_t whole = elapsedMs / DAY - (elapsedMs % DAY < 0 ? 1 : 0);
  return static_cast<int>(std::max<std::int64_t>(0, RETENTION_DAYS - whole));
}

}  // namespace brixel::trash
