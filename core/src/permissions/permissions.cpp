#include "brixel/permissions/permissions.hpp"

#include "brixel/json/json.hpp"

namespace brixel::permissions {

namespace {

std::optional<json::Value> storedObject(std::string_view stored) {
  auto v = json::parse(stored);
  if (!v || !v->isObject()) return std::nullopt;
  return v;
}

template <typename Defs>
Flags overlay(const Defs& defs, std::string_view stored) {
  auto object = storedObject(stored);
  Flags out;
  out.reserve(defs.size());
  for (const auto& d : defs) {
    bool value = d.fallback;
    if (object)
      if (const json::Value* v = object->find(d.key); v && v->isBool()) value = v->boolean;
    out.emplace_back(std::string(d.key), value);
  }
  return out;
}

template <typename Defs>
Flags allOf(const Defs& defs, bool value) {
  Flags out;
  for (const auto& d : defs) out.emplace_back(std::string(d.key), value);
  return out;
}

bool isEditRight(std::string_view key) {
  for (auto k : MEMBER_EDIT_PERMISSIONS)
    if (k == key) return true;
  return false;
}

}  // namespace

bool flag(const Flags& flags, std::string_view key) {
  for (const auto& [k, v] : flags)
    if (k == key) return v;
  return false;
}

const std::string& RoleLabels::of(std::string_view role) const {
  if (role == "admin") return admin;
  if (role == "polier") return polier;
  return member;
}

Flags getPolierPermissions(std::string_view stored) { return overlay(POLIER_PERMISSIONS, stored); }
Flags getMemberPermissions(std::string_view stored) { return overlay(MEMBER_PERMISSIONS, stored); }
Flags getEnabledModules(std::string_view stored) { return overlay(MODULES, stored); }

bool isModuleEnabled(std::string_view stored, std::string_view key) {
  return flag(getEnabledModules(stored), key);
}

RoleLabels getRoleLabels(std::string_view stored) {
  RoleLabels labels{std::string(DEFAULT_ROLE_LABELS[0]), std::string(DEFAULT_ROLE_LABELS[1]),
                    std::string(DEFAULT_ROLE_LABELS[2])};
  auto object = storedObject(stored);
  if (!object) return labels;
  auto take = [&](const char* key, std::string& into) {
    if (const json::Value* v = object->find(key); v && v->isString() && !v->string.empty()) into = v->string;
  };
  take("admin", labels.admin);
  take("polier", labels.polier);
  take("member", labels.member);
  return labels;
}

std::vector<std::string> getDocumentCategories(std::string_view stored) {
  std::vector<std::string> out;
  if (auto v = json::parse(stored); v && v->isArray())
    for (const auto& item : v->items)
      if (item.isString()) out.push_back(item.string);
  if (out.empty())
    for (auto c : DEFAULT_DOCUMENT_CATEGORIES) out.emplace_back(c);
  return out;
}

std::vector<std::string> getTimeTrackingRoles(std::string_view stored) {
  std::vector<std::string> out;
  auto v = json::parse(stored);
  if (v && v->isArray()) {
    for (const auto& item : v->items)
      if (item.isString()) out.push_back(item.string);
    return out;
  }
  for (auto r : DEFAULT_TIME_TRACKING_ROLES) out.emplace_back(r);
  return out;
}

bool isAdminLike(const Actor& actor) { return actor.superadmin || actor.role == "admin"; }

Flags polierRechte(const Actor& actor, std::string_view storedPolier) {
  if (isAdminLike(actor)) return allOf(POLIER_PERMISSIONS, true);
  if (actor.role == "polier") return getPolierPermissions(storedPolier);
  return allOf(POLIER_PERMISSIONS, false);
}

Flags memberRechte(const Actor& actor, std::string_view storedMember) {
  if (isAdminLike(actor) || actor.role == "polier") {
    Flags all = allOf(MEMBER_PERMISSIONS, true);
    for (auto& [k, v] : all)
      if (k == "only_own_projects") v = false;
    return all;
  }
  return getMemberPermissions(storedMember);
}

Flags projektRechte(const Flags& memberRights, std::string_view userId, bool hasProject, std::string_view creatorId) {
  if (!hasProject || !flag(memberRights, "only_own_projects")) return memberRights;
  if (!creatorId.empty() && creatorId == userId) return memberRights;
  Flags narrowed = memberRights;
  for (auto& [k, v] : narrowed)
    if (isEditRight(k)) v = false;
  return narrowed;
}

bool darfOperations(const Actor& actor, std::string_view storedPolier) {
  if (isAdminLike(actor)) return true;
  return actor.role == "polier" && flag(getPolierPermissions(storedPolier), "ops_access");
}

bool darfEinstellungen(const Actor& actor, std::string_view storedPolier) {
  return flag(polierRechte(actor, storedPolier), "manage_settings");
}

std::optional<std::string_view> rollenwechselFehler(bool targetIsOwner, std::string_view newRole,
                                                    std::string_view currentRole, long long adminCount) {
  if (targetIsOwner && newRole != "admin") return texte::BESITZER_ROLLE;
  if (newRole != "admin" && currentRole == "admin" && adminCount <= 1) return texte::LETZTER_ADMIN_ROLLE;
  return std::nullopt;
}

std::optional<std::string_view> entfernenFehler(bool targetIsOwner, std::string_view currentRole,
                                                long long adminCount) {
  if (targetIsOwner) return texte::BESITZER_ENTFERNEN;
  if (currentRole == "admin" && adminCount <= 1) return texte::LETZTER_ADMIN_ENTFERNEN;
  return std::nullopt;
}

std::optional<std::string_view> inhaberwechselFehler(bool callerIsOwner, std::string_view targetRole) {
  if (!callerIsOwner) return texte::NUR_BESITZER_INHABER;
  if (targetRole != "admin") return texte::NEUER_BESITZER_ADMIN;
  return std::nullopt;
}

std::optional<std::string_view> teamleiterFehler(bool self, std::string_view targetRole, std::string_view newRole) {
  if (self) return newRole.empty() ? texte::SELBST_ENTFERNEN : texte::EIGENE_ROLLE;
  if (targetRole == "admin") return texte::NUR_ADMINS_ADMINS;
  if (newRole == "admin") return texte::NUR_ADMINS_BEFOERDERN;
  return std::nullopt;
}

std::string nurAdminAbmeldenText(std::string_view adminLabel) {
  return "Nur ein " + std::string(adminLabel) + " darf andere Mitarbeiter abmelden.";
}

std::string sitzungenBeendenFehler(std::string_view message, std::string_view adminLabel) {
  for (auto code : SITZUNGEN_FEHLER_CODES) {
    if (message.find(code) == std::string_view::npos) continue;
    if (code == "not_authenticated") return std::string(texte::NICHT_EINGELOGGT);
    if (code == "not_in_org") return std::string(texte::KEIN_BETRIEB_MITGLIED);
    if (code == "not_admin") return nurAdminAbmeldenText(adminLabel);
    if (code == "user_not_in_org") return std::string(texte::FREMDER_MITARBEITER);
    if (code == "cannot_target_superadmin") return std::string(texte::PLATTFORM_KONTO);
    return "Der Inhaber des Betriebs kann nicht von jemand anderem abgemeldet werden.";
  }
  return std::string(message);
}

std::string zitiert(std::string_view name) { return "„" + std::string(name) + "\""; }

std::string abmeldeErgebnisText(long long anzahl, std::string_view name) {
  if (anzahl <= 0) return zitiert(name) + " war auf keinem Gerät angemeldet.";
  return std::to_string(anzahl) + (anzahl == 1 ? " Anmeldung" : " Anmeldungen") + " von " + zitiert(name) +
         " beendet.";
}

std::string entfernenFrage(std::string_view name) {
  return "Möchtest du " + zitiert(name) +
         " wirklich aus dem Betrieb entfernen?\n\nDer Mitarbeiter verliert sofort den Zugriff. Bisherige "
         "Zeiteinträge bleiben erhalten.";
}

std::string inhaberErledigtText(std::string_view name) { return zitiert(name) + " ist jetzt der Besitzer."; }

std::string inhaberNichtAdminText(std::string_view name, std::string_view adminLabel) {
  return zitiert(name) + " muss zuerst die Rolle " + zitiert(adminLabel) +
         " haben, bevor die Inhaberschaft übertragen werden kann.";
}

std::string einladungsText(std::string_view code) {
  return "Tritt unserem Betrieb in Brixel bei!\n\nDein Einladungscode: " + std::string(code) +
         "\n\nLade die App herunter und gib den Code bei der Registrierung ein.";
}

std::string rollenFrage(std::string_view name, bool befoerdern, const RoleLabels& labels) {
  return std::string(name) + (befoerdern ? " zum " + labels.admin + " befördern?" : " zum " + labels.member + " zurückstufen?");
}

}  // namespace brixel::permissions
