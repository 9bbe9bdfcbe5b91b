// The trash's types, names, visibility and texts (core/trash).
#include <emscripten/bind.h>

#include "brixel/trash/trash.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

// Copies a confirmation dialog's four texts into a plain object.
val question(const trash::Question& q) {
  val o = val::object();
  o.set("title", q.title);
  o.set("message", q.message);
  o.set("cancel", q.cancel);
  o.set("confirm", q.confirm);
  return o;
}

// own_user, project and restore_only map to their own names. Every other value, organization
// included, maps to "organization".
const char* scopeName(trash::Scope scope) {
  switch (scope) {
    case trash::Scope::own_user: return "own_user";
    case trash::Scope::project: return "project";
    case trash::Scope::restore_only: return "restore_only";
    default: return "organization";
  }
}

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_trash) {
  // Each TRASH_TYPES entry is flattened into a plain object in table order. Its scope becomes a
  // text through scopeName.
  emscripten::function("trashTypes", optional_override([] {
    val out = val::array();
    for (std::size_t i = 0; i < trash::TRASH_TYPES.size(); ++i) {
      const auto& t = trash::TRASH_TYPES[i];
      val o = val::object();
      o.set("type", std::string(t.type));
      o.set("table", std::string(t.table));
      o.set("label", std::string(t.label));
      o.set("icon", std::string(t.icon));
      o.set("group", std::string(t.group));
      o.set("nameColumn", std::string(t.nameColumn));
      o.set("subtitleColumn", std::string(t.subtitleColumn));
      o.set("scope", std::string(scopeName(t.scope)));
      out.set(i, o);
    }
    return out;
  }));
  // The groups are listed in TRASH_GROUPS order as {key, label}.
  emscripten::function("trashGroups", optional_override([] {
    val out = val::array();
    for (std::size_t i = 0; i < trash::TRASH_GROUPS.size(); ++i) {
      val o = val::object();
      o.set("key", std::string(trash::TRASH_GROUPS[i].key));
      o.set("label", std::string(trash::TRASH_GROUPS[i].label));
      out.set(i, o);
    }
    return out;
  }));
  // Both constants are copied into std::string so they cross as JS strings.
  emscripten::function("retentionNote", optional_override([] { return std::string(trash::RETENTION_NOTE); }));
  emscripten::function("unknownDeleter", optional_override([] { return std::string(trash::UNKNOWN_DELETER); }));
  emscripten::function("trashTypeLabel", optional_override([](std::string type) { return trash::trashTypeLabel(type); }));
  emscripten::function("trashTypeIcon", optional_override([](std::string type) { return trash::trashTypeIcon(type); }));
  emscripten::function("getTrashFilter", optional_override([](std::string type) { return trash::getTrashFilter(type); }));
  emscripten::function("trashSeesAll", optional_override([](std::string role) { return trash::trashSeesAll(role); }));
  emscripten::function("trashOwnerColumn",
                       optional_override([](std::string type) { return trash::trashOwnerColumn(type); }));
  // The elapsed JS double is truncated to a whole int64 millisecond count before days are
  // computed.
  emscripten::function("trashDaysRemaining", optional_override([](double elapsedMs) {
    return trash::trashDaysRemaining(static_cast<std::int64_t>(elapsedMs));
  }));
  // The row crosses as a JSON text and is interpreted inside trashItemName.
  emscripten::function("trashItemName", optional_override([](std::string type, std::string rowJson, std::string person) {
    return trash::trashItemName(type, rowJson, person);
  }));
  emscripten::function("trashItemSubtitle", optional_override([](std::string type, std::string rowJson) {
    return trash::trashItemSubtitle(type, rowJson);
  }));
  emscripten::function("cutName", optional_override([](std::string name) { return trash::cutName(name); }));
  emscripten::function("deletedOnText",
                       optional_override([](calendar::LocalDateTime t) { return trash::deletedOnText(t); }));
  emscripten::function("daysLeftText", optional_override([](int days) { return trash::daysLeftText(days); }));
  emscripten::function("daysLeftUrgent", optional_override([](int days) { return trash::daysLeftUrgent(days); }));
  // The JS count is cast to size_t, which drops any fraction before the text is built.
  emscripten::function("entryCountText", optional_override([](double count) {
    return trash::entryCountText(static_cast<std::size_t>(count));
  }));
  emscripten::function("restoreQuestion", optional_override([](std::string type, std::string name) {
    return question(trash::restoreQuestion(type, name));
  }));
  emscripten::function("deleteQuestion",
                       optional_override([](std::string name) { return question(trash::deleteQuestion(name)); }));
  // Takes no arguments. The dialog texts come entirely from trash::emptyQuestion.
  emscripten::function("emptyQuestion", optional_override([] { return question(trash::emptyQuestion()); }));
}
