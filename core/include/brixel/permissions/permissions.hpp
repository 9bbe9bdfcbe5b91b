#pragma once
// Roles, permission sets, module switches and the member-management texts.
// Stored values come in as the JSON text of the organisation column ("" or
// "null" for none); only boolean members of known keys override a default.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brixel::permissions {

struct PermissionDef {
  std::string_view key;
  std::string_view label;
  std::string_view description;
  bool fallback;  // default
};

// Display order.
inline constexpr std::array<PermissionDef, 6> POLIER_PERMISSIONS = {{
    {"ops_access", "Operations-Zugang",
     "Zugang zur Operations-Ansicht — Desktop, Tablet und Telefon (dort über Profil → Version)", true},
    {"view_wages", "Löhne & Personalkosten", "Stundensätze, Personalkosten im Export, DATEV, Lohnkosten in Finanzen",
     false},
    {"view_kalkulation", "Kalkulation", "Verrechnungslohn, Zuschläge, Mittellohn", false},
    {"view_finances", "Angebote & Rechnungen", "Finanzen-Tab (Angebote, Rechnungen, Cashflow)", true},
    {"manage_settings", "Einstellungen", "Betriebseinstellungen, Module verwalten", false},
    {"manage_team", "Team-Verwaltung", "Rollen ändern, Mitarbeiter einladen/entfernen", false},
}};

inline constexpr std::array<PermissionDef, 19> MEMBER_PERMISSIONS = {{
    {"see_entwurf", "Entwurf-Projekte sehen", "Entwurf-Status in der Projekt-Filterleiste sichtbar", false},
    {"see_aktiv", "Aktive Projekte sehen", "Aktive Projekte in der Filterleiste sichtbar", true},
    {"see_abgeschlossen", "Abgeschlossene Projekte sehen", "Abgeschlossene Projekte in der Filterleiste sichtbar", true},
    {"see_archiviert", "Archivierte Projekte sehen", "Archivierte Projekte in der Filterleiste sichtbar", false},
    {"can_create_project", "Projekte anlegen", "Neue Projekte über das Plus-Symbol erstellen", true},
    {"can_edit_project", "Projekte bearbeiten", "Name, Adresse, Auftraggeber, Notizen bearbeiten", true},
    {"can_complete_project", "Projekte abschließen", "Status auf 'abgeschlossen' setzen", false},
    {"can_archive_project", "Projekte archivieren", "Status auf 'archiviert' setzen", false},
    {"can_reactivate_project", "Projekte reaktivieren", "Abgeschlossene/archivierte Projekte wieder aktivieren", false},
    {"can_delete_project", "Projekte löschen", "Projekte (soft) löschen — landet im Papierkorb", false},
    {"can_move_to_folder", "In Ordner verschieben", "Projekt zwischen Ordnern verschieben", false},
    {"can_assign_tags", "Tags zuweisen", "Tags an Projekte zuweisen oder entfernen", true},
    {"only_own_projects", "Nur eigene Projekte bearbeiten",
     "Bearbeitung nur für selbst angelegte Projekte (Sichtbarkeit unbetroffen)", false},
    {"show_project_client", "Auftraggeber sehen", "Auftraggeber-Name in Projekt-Liste und Detail-Ansicht sichtbar", true},
    {"show_project_address", "Adresse sehen", "Adresse in Projekt-Liste und Detail-Ansicht sichtbar", true},
    {"show_project_phone", "Telefon sehen", "Telefon-Nummer im Projekt sichtbar", true},
    {"show_project_email", "E-Mail sehen", "E-Mail-Adresse im Projekt sichtbar", true},
    {"show_project_stats", "Statistiken sehen (Aufgaben/Material/Stunden/Notizen)",
     "Stat-Kacheln (Aufgaben, Material, Stunden, Notizen) sichtbar", true},
    {"can_edit_hints", "Hinweise bearbeiten", "Hinweise (Sicherheits-/Warnhinweise) hinzufügen, bearbeiten, löschen",
     false},
}};

// The rights `only_own_projects` restricts to the user's own projects.
inline constexpr std::array<std::string_view, 8> MEMBER_EDIT_PERMISSIONS = {
    "can_edit_project",   "can_complete_project", "can_archive_project", "can_reactivate_project",
    "can_delete_project", "can_move_to_folder",   "can_assign_tags",     "can_edit_hints"};

struct ModuleDef {
  std::string_view key;
  std::string_view label;
  bool fallback;
  std::string_view group;
};

inline constexpr std::array<ModuleDef, 26> MODULES = {{
    {"planung_pipeline", "Auftragsübersicht", true, "Projekte — Planung"},
    {"planung_gantt", "Zeitleiste", true, "Projekte — Planung"},
    {"planung_einsatzplanung", "Einsatzplanung", true, "Projekte — Planung"},
    {"planung_kapazitaet", "Kapazität", true, "Projekte — Planung"},
    {"baustelle_protokoll", "Protokoll", true, "Projekt — Tagebuch & Basis"},
    {"baustelle_aufgaben", "Aufgaben", true, "Projekt — Tagebuch & Basis"},
    {"baustelle_material", "Material", true, "Projekt — Tagebuch & Basis"},
    {"baustelle_fotos", "Fotos", true, "Projekt — Tagebuch & Basis"},
    {"baustelle_notizen", "Notizen", true, "Projekt — Tagebuch & Basis"},
    {"baustelle_hinweise", "Hinweise", true, "Projekt — Tagebuch & Basis"},
    {"baustelle_holzliste", "Holzliste", false, "Projekt — Tagebuch & Basis"},
    {"baustelle_angebote", "Angebote", true, "Projekt — Unterlagen"},
    {"baustelle_rechnungen", "Rechnungen", true, "Projekt — Unterlagen"},
    {"baustelle_termine", "Termine", true, "Projekt — Unterlagen"},
    {"baustelle_bestellungen", "Bestellungen", true, "Projekt — Unterlagen"},
    {"baustelle_subunternehmer", "Subunternehmer", true, "Projekt — Unterlagen"},
    {"baustelle_dokumente", "Dokumente", true, "Projekt — Unterlagen"},
    {"baustelle_formulare", "Formulare & Checklisten", true, "Projekt — Formulare"},
    {"baustelle_rapport", "Rapport", true, "Projekt — Rapport"},
    {"baustelle_abnahme", "Abnahme", true, "Projekt — Abnahme"},
    {"baustelle_aufmass", "Aufmaß", true, "Projekt — Aufmaß"},
    {"baustelle_finanzen", "Finanzen", true, "Projekt — Finanzen"},
    {"export_csv", "CSV", true, "Stunden — Export-Formate"},
    {"export_excel", "Excel", true, "Stunden — Export-Formate"},
    {"export_datev", "DATEV", true, "Stunden — Export-Formate"},
    {"scannen", "Barcode & QR scannen", false, "Material & Inventar"},
}};

// Group titles in display order; MODULES lists each group's keys contiguously.
inline constexpr std::array<std::string_view, 10> MODULE_GROUP_TITLES = {
    "Projekte — Planung", "Projekt — Tagebuch & Basis", "Projekt — Unterlagen",     "Projekt — Formulare",
    "Projekt — Rapport",  "Projekt — Abnahme",          "Projekt — Aufmaß",         "Projekt — Finanzen",
    "Stunden — Export-Formate", "Material & Inventar"};

inline constexpr std::array<std::string_view, 4> PLANUNG_KEYS = {"planung_pipeline", "planung_gantt",
                                                                 "planung_einsatzplanung", "planung_kapazitaet"};

inline constexpr std::array<std::string_view, 6> DEFAULT_DOCUMENT_CATEGORIES = {
    "Vertrag", "Angebot", "Rechnung", "Plan", "Genehmigung", "Sonstiges"};

inline constexpr std::array<std::string_view, 3> ROLES = {"admin", "polier", "member"};
inline constexpr std::array<std::string_view, 3> DEFAULT_ROLE_LABELS = {"Chef", "Teamleiter", "Mitarbeiter"};
inline constexpr std::string_view OWNER_LABEL = "Besitzer";
// Roles that record hours unless the organisation says otherwise.
inline constexpr std::array<std::string_view, 2> DEFAULT_TIME_TRACKING_ROLES = {"polier", "member"};

// Ordered key → value list.
using Flags = std::vector<std::pair<std::string, bool>>;
bool flag(const Flags& flags, std::string_view key);  // false when absent

struct RoleLabels {
  std::string admin, polier, member;
  const std::string& of(std::string_view role) const;  // member's label for unknown roles
};

// The signed-in user as every check sees it.
struct Actor {
  std::string role;  // "admin", "polier", "member" (anything else counts as member)
  bool superadmin = false;
};

Flags getPolierPermissions(std::string_view stored);
Flags getMemberPermissions(std::string_view stored);
Flags getEnabledModules(std::string_view stored);
bool isModuleEnabled(std::string_view stored, std::string_view key);
RoleLabels getRoleLabels(std::string_view stored);
std::vector<std::string> getDocumentCategories(std::string_view stored);
std::vector<std::string> getTimeTrackingRoles(std::string_view stored);

// Effective rights of a user (usePolierPermissions / useMemberPermissions).
Flags polierRechte(const Actor& actor, std::string_view storedPolier);
Flags memberRechte(const Actor& actor, std::string_view storedMember);
// useProjektRechte: without a project (`hasProject` false) the member rights as they are.
Flags projektRechte(const Flags& memberRights, std::string_view userId, bool hasProject, std::string_view creatorId);

bool isAdminLike(const Actor& actor);
// Operations face: admins and operators; poliers unless ops_access is explicitly off.
bool darfOperations(const Actor& actor, std::string_view storedPolier);
// Settings screen and admin-gated entries: admins, operators and poliers with manage_settings.
bool darfEinstellungen(const Actor& actor, std::string_view storedPolier);
// Organisation columns a polier with manage_settings may write besides admins.
inline constexpr std::array<std::string_view, 2> POLIER_SETTINGS_COLUMNS = {"enabled_modules",
                                                                           "wood_quality_classes"};
// Columns only the owner writes.
inline constexpr std::array<std::string_view, 2> OWNER_ONLY_COLUMNS = {"time_tracking_roles",
                                                                      "merge_permission_level"};
// The accounting integration (invoice export, contact sync, hours transfer) and its API key
// belong to whoever works with offers and invoices: the polier right that opens the finances.
inline constexpr std::string_view INTEGRATION_PERMISSION = "view_finances";

// Member-management refusals, checked by the app first and by the server in the transaction.
namespace texte {
inline constexpr std::string_view BESITZER_ROLLE = "Die Rolle des Besitzers kann nicht geändert werden.";
inline constexpr std::string_view LETZTER_ADMIN_ROLLE =
    "Der letzte Admin kann nicht zurückgestuft werden. Befördere zuerst einen anderen Mitarbeiter zum Admin.";
inline constexpr std::string_view BESITZER_ENTFERNEN = "Der Besitzer kann nicht aus dem Betrieb entfernt werden.";
inline constexpr std::string_view LETZTER_ADMIN_ENTFERNEN =
    "Der letzte Admin kann nicht entfernt werden. Befördere zuerst einen anderen Mitarbeiter zum Admin.";
inline constexpr std::string_view NICHT_EINGELOGGT = "Nicht eingeloggt";
inline constexpr std::string_view NUR_BESITZER_INHABER = "Nur der Besitzer kann die Inhaberschaft übertragen";
inline constexpr std::string_view NEUER_BESITZER_ADMIN = "Der neue Besitzer muss ein Admin (Chef) sein";
inline constexpr std::string_view KEIN_BETRIEB = "Kein Betrieb";
inline constexpr std::string_view NUR_CHEF_CODE = "Nur der Chef kann den Einladungscode wechseln";
inline constexpr std::string_view CODE_NICHT_GEWECHSELT = "Der Code konnte nicht gewechselt werden";
inline constexpr std::string_view KEIN_BETRIEB_MITGLIED = "Du gehörst zu keinem Betrieb.";
inline constexpr std::string_view FREMDER_MITARBEITER = "Dieser Mitarbeiter gehört nicht zu deinem Betrieb.";
inline constexpr std::string_view NUR_ADMINS_TEAM = "Nur Admins können das Team verwalten.";
inline constexpr std::string_view PLATTFORM_KONTO = "Dieses Konto kann nicht abgemeldet werden.";
inline constexpr std::string_view PLATTFORM_KONTO_AENDERN = "Dieses Konto kann nicht geändert werden.";
inline constexpr std::string_view UNGUELTIGE_ROLLE = "Ungültige Rolle.";
inline constexpr std::string_view EIGENE_ROLLE = "Du kannst deine eigene Rolle nicht ändern.";
inline constexpr std::string_view SELBST_ENTFERNEN = "Du kannst dich nicht selbst aus dem Betrieb entfernen.";
inline constexpr std::string_view NUR_ADMINS_ADMINS = "Nur Admins können Admins ändern oder entfernen.";
inline constexpr std::string_view NUR_ADMINS_BEFOERDERN = "Nur Admins können zum Admin befördern.";
}  // namespace texte

// setMemberRole steps 1 and 2: the refusal, or nothing.
std::optional<std::string_view> rollenwechselFehler(bool targetIsOwner, std::string_view newRole,
                                                    std::string_view currentRole, long long adminCount);
std::optional<std::string_view> entfernenFehler(bool targetIsOwner, std::string_view currentRole,
                                                long long adminCount);
std::optional<std::string_view> inhaberwechselFehler(bool callerIsOwner, std::string_view targetRole);
// Limits of a polier with manage_team: roles only between member and polier, never an admin,
// never the own account. `newRole` is empty for a removal.
std::optional<std::string_view> teamleiterFehler(bool self, std::string_view targetRole, std::string_view newRole);

// Error codes of sitzungen_beenden, longest first so no code is read as a shorter one it contains.
inline constexpr std::array<std::string_view, 6> SITZUNGEN_FEHLER_CODES = {
    "cannot_target_superadmin", "cannot_target_owner", "not_authenticated", "user_not_in_org", "not_in_org",
    "not_admin"};
std::string sitzungenBeendenFehler(std::string_view message, std::string_view adminLabel);

// „name" as the member dialogs quote a person.
std::string zitiert(std::string_view name);
// "Abgemeldet" message after sitzungen_beenden.
std::string abmeldeErgebnisText(long long anzahl, std::string_view name);
std::string entfernenFrage(std::string_view name);
std::string inhaberErledigtText(std::string_view name);
std::string inhaberNichtAdminText(std::string_view name, std::string_view adminLabel);
std::string nurAdminAbmeldenText(std::string_view adminLabel);
std::string einladungsText(std::string_view code);
// "Rolle ändern" question of the drawer's team list.
std::string rollenFrage(std::string_view name, bool befoerdern, const RoleLabels& labels);

}  // namespace brixel::permissions
