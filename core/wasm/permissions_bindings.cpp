// Roles, permissions and modules (core/permissions). Stored organisation values arrive as JSON text.
#include <emscripten/bind.h>

#include "brixel/permissions/permissions.hpp"
#include "convert.hpp"

using emscripten::optional_override;
using namespace brixel;
using namespace brixel::wasm;

namespace {

// Each flag becomes an object property holding its boolean. If a key repeats, the later pair
// overwrites the earlier one.
val flagsToVal(const permissions::Flags& flags) {
  val o = val::object();
  for (const auto& [k, v] : flags) o.set(k, v);
  return o;
}

// Turns one definition table into four views that share the same keys. "order" keeps the table
// sequence as an array. "labels", "descriptions" and "defaults" are objects keyed by the
// permission key, with each default taken from the entry's fallback.
template <typename Defs>
val permissionDefs(const Defs& defs) {
  val order = val::array(), labels = val::object(), descriptions = val::object(), defaults = val::object();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    std::string key(defs[i].key);
    order.set(i, key);
    labels.set(key, std::string(defs[i].label));
    descriptions.set(key, std::string(defs[i].description));
    defaults.set(key, defs[i].fallback);
  }
  val o = val::object();
  o.set("order", order);
  o.set("labels", labels);
  o.set("descriptions", descriptions);
  o.set("defaults", defaults);
  return o;
}

// Role labels cross as {admin, polier, member}.
val roleLabelsToVal(const permissions::RoleLabels& l) {
  val o = val::object();
  o.set("admin", l.admin);
  o.set("polier", l.polier);
  o.set("member", l.member);
  return o;
}

// Packs role and superadmin into the Actor value that the core checks take.
permissions::Actor actor(std::string role, bool superadmin) { return {std::move(role), superadmin}; }

}  // namespace

EMSCRIPTEN_BINDINGS(brixel_permissions) {
  emscripten::function("permissionsConstants", optional_override([]() {
    val o = val::object();
    // The polier and member tables go through the same permissionDefs shape, so both sides read
    // them the same way.
    o.set("POLIER", permissionDefs(permissions::POLIER_PERMISSIONS));
    o.set("MEMBER", permissionDefs(permissions::MEMBER_PERMISSIONS));
    o.set("MEMBER_EDIT_PERMISSIONS", arrayOf(permissions::MEMBER_EDIT_PERMISSIONS));
    val modules = val::array();
    // Each module becomes {key, label, default, group}. Its "default" comes from the core's
    // fallback field.
    for (std::size_t i = 0; i < permissions::MODULES.size(); ++i) {
      const auto& m = permissions::MODULES[i];
      val e = val::object();
      e.set("key", std::string(m.key));
      e.set("label", std::string(m.label));
      e.set("default", m.fallback);
      e.set("group", std::string(m.group));
      modules.set(i, e);
    }
    o.set("MODULES", modules);
    o.set("MODULE_GROUP_TITLES", arrayOf(permissions::MODULE_GROUP_TITLES));
    o.set("PLANUNG_KEYS", arrayOf(permissions::PLANUNG_KEYS));
    o.set("DEFAULT_DOCUMENT_CATEGORIES", arrayOf(permissions::DEFAULT_DOCUMENT_CATEGORIES));
    // The default labels are whatever getRoleLabels answers for an empty stored text.
    o.set("DEFAULT_ROLE_LABELS", roleLabelsToVal(permissions::getRoleLabels("")));
    o.set("OWNER_LABEL", std::string(permissions::OWNER_LABEL));
    o.set("DEFAULT_TIME_TRACKING_ROLES", arrayOf(permissions::DEFAULT_TIME_TRACKING_ROLES));
    o.set("POLIER_SETTINGS_COLUMNS", arrayOf(permissions::POLIER_SETTINGS_COLUMNS));
    // The error and hint texts of the role and owner rules are gathered under TEXTE.
    val texte = val::object();
    texte.set("BESITZER_ROLLE", std::string(permissions::texte::BESITZER_ROLLE));
    texte.set("LETZTER_ADMIN_ROLLE", std::string(permissions::texte::LETZTER_ADMIN_ROLLE));
    texte.set("BESITZER_ENTFERNEN", std::string(permissions::texte::BESITZER_ENTFERNEN));
    texte.set("LETZTER_ADMIN_ENTFERNEN", std::string(permissions::texte::LETZTER_ADMIN_ENTFERNEN));
    texte.set("NICHT_EINGELOGGT", std::string(permissions::texte::NICHT_EINGELOGGT));
    texte.set("NUR_BESITZER_INHABER", std::string(permissions::texte::NUR_BESITZER_INHABER));
    texte.set("NEUER_BESITZER_ADMIN", std::string(permissions::texte::NEUER_BESITZER_ADMIN));
    texte.set("KEIN_BETRIEB", std::string(permissions::texte::KEIN_BETRIEB));
    texte.set("NUR_CHEF_CODE", std::string(permissions::texte::NUR_CHEF_CODE));
    texte.set("CODE_NICHT_GEWECHSELT", std::string(permissions::texte::CODE_NICHT_GEWECHSELT));
    o.set("TEXTE", texte);
    return o;
  }));
  // Each getter receives the organisation's stored JSON text and returns flags built by the core.
  // All parsing happens in the core.
  emscripten::function("getPolierPermissions", optional_override([](std::string stored) {
    return flagsToVal(permissions::getPolierPermissions(stored));
  }));
  emscripten::function("getMemberPermissions", optional_override([](std::string stored) {
    return flagsToVal(permissions::getMemberPermissions(stored));
  }));
  emscripten::function("getEnabledModules", optional_override([](std::string stored) {
    return flagsToVal(permissions::getEnabledModules(stored));
  }));
  // Answers a single module as a bool, without building the whole flag object.
  emscripten::function("isModuleEnabled", optional_override([](std::string stored, std::string key) {
    return permissions::isModuleEnabled(stored, key);
  }));
  emscripten::function("getRoleLabels", optional_override([](std::string stored) {
    return roleLabelsToVal(permissions::getRoleLabels(stored));
  }));
  emscripten::function("getDocumentCategories", optional_override([](std::string stored) {
    return stringsToVal(permissions::getDocumentCategories(stored));
  }));
  emscripten::function("getTimeTrackingRoles", optional_override([](std::string stored) {
    return stringsToVal(permissions::getTimeTrackingRoles(stored));
  }));
  emscripten::function("polierRechte", optional_override([](std::string role, bool superadmin, std::string stored) {
    // Both right sets combine the caller's role and superadmin flag with the stored settings text.
    return flagsToVal(permissions::polierRechte(actor(role, superadmin), stored));
  }));
  emscripten::function("memberRechte", optional_override([](std::string role, bool superadmin, std::string stored) {
    return flagsToVal(permissions::memberRechte(actor(role, superadmin), stored));
  }));
  emscripten::function("projektRechte", optional_override([](std::string role, bool superadmin, std::string stored,
                                                                   std::string userId, bool hasProject, std::string creator) {
    // Project rights start from the member rights of the same actor and stored text. Those flags
    // then go to projektRechte together with the user id, whether a project exists, and its
    // creator.
    return flagsToVal(permissions::projektRechte(permissions::memberRechte(actor(role, superadmin), stored), userId,
                                                 hasProject, creator));
  }));
  emscripten::function("darfOperations", optional_override([](std::string role, bool superadmin, std::string stored) {
    return permissions::darfOperations(actor(role, superadmin), stored);
  }));
  emscripten::function("darfEinstellungen", optional_override([](std::string role, bool superadmin, std::string stored) {
    return permissions::darfEinstellungen(actor(role, superadmin), stored);
  }));
  emscripten::function("rollenwechselFehler", optional_override([](bool owner, std::string to, std::string from, double admins) {
    // The admin count arrives as a JS number and is truncated to long long, so 2.0 becomes 2.
    // textOrNull turns an absent error into null.
    return textOrNull(permissions::rollenwechselFehler(owner, to, from, static_cast<long long>(admins)));
  }));
  emscripten::function("entfernenFehler", optional_override([](bool owner, std::string from, double admins) {
    // Same count handling as for a role change. Null means the removal raises no error.
    return textOrNull(permissions::entfernenFehler(owner, from, static_cast<long long>(admins)));
  }));
  emscripten::function("inhaberwechselFehler", optional_override([](bool callerIsOwner, std::string targetRole) {
    // Only two inputs decide this check: whether the caller is the owner, and the target's role.
    return textOrNull(permissions::inhaberwechselFehler(callerIsOwner, targetRole));
  }));
  emscripten::function("sitzungenBeendenFehler", optional_override([](std::string message, std::string adminLabel) {
    return permissions::sitzungenBeendenFehler(message, adminLabel);
  }));
  emscripten::function("abmeldeErgebnisText", optional_override([](double anzahl, std::string name) {
    // The count arrives as a double and is truncated before the text is built.
    return permissions::abmeldeErgebnisText(static_cast<long long>(anzahl), name);
  }));
  emscripten::function("zitiert", optional_override([](std::string name) { return permissions::zitiert(name); }));
  emscripten::function("entfernenFrage", optional_override([](std::string name) { return permissions::entfernenFrage(name); }));
  emscripten::function("inhaberErledigtText", optional_override([](std::string name) {
    return permissions::inhaberErledigtText(name);
  }));
  emscripten::function("inhaberNichtAdminText", optional_override([](std::string name, std::string label) {
    return permissions::inhaberNichtAdminText(name, label);
  }));
  emscripten::function("einladungsText", optional_override([](std::string code) { return permissions::einladungsText(code); }));
  emscripten::function("rollenFrage", optional_override([](std::string name, bool befoerdern, std::string storedLabels) {
    // The question reads the organisation's own role labels from its stored text. befoerdern is
    // passed through unchanged.
    return permissions::rollenFrage(name, befoerdern, permissions::getRoleLabels(storedLabels));
  }));
}
