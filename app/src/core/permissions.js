// Roles, permission sets and module switches (core/permissions); the server computes the same.
import { coreArea } from './loader';
// Stored organisation values as the JSON text the core reads.
const text = (stored) => (stored === undefined || stored === null ? '' : JSON.stringify(stored));
/** Filled by loadCore(). */
export let POLIER_PERMISSION_ORDER = [];
export let POLIER_PERMISSION_LABELS = {};
export let POLIER_PERMISSION_DESCRIPTIONS = {};
export let DEFAULT_POLIER_PERMISSIONS = {};
export let MEMBER_PERMISSION_ORDER = [];
export let MEMBER_PERMISSION_LABELS = {};
export let MEMBER_PERMISSION_DESCRIPTIONS = {};
export let DEFAULT_MEMBER_PERMISSIONS = {};
export let MEMBER_EDIT_PERMISSIONS = [];
export let MODULE_LABELS = {};
export let DEFAULT_MODULES = {};
export let MODULE_GROUPS = [];
export let PLANUNG_KEYS = [];
export let DEFAULT_DOCUMENT_CATEGORIES = [];
export let DEFAULT_ROLE_LABELS = { admin: '', polier: '', member: '' };
export let OWNER_LABEL = '';
export let DEFAULT_TIME_TRACKING_ROLES = [];
/** Organisation columns a polier with manage_settings may change besides admins. */
export let POLIER_SETTINGS_COLUMNS = [];
export let RECHTE_TEXTE = {};
const p = coreArea((m) => {
    const c = m.permissionsConstants();
    POLIER_PERMISSION_ORDER = c.POLIER.order;
    POLIER_PERMISSION_LABELS = c.POLIER.labels;
    POLIER_PERMISSION_DESCRIPTIONS = c.POLIER.descriptions;
    DEFAULT_POLIER_PERMISSIONS = c.POLIER.defaults;
    MEMBER_PERMISSION_ORDER = c.MEMBER.order;
    MEMBER_PERMISSION_LABELS = c.MEMBER.labels;
    MEMBER_PERMISSION_DESCRIPTIONS = c.MEMBER.descriptions;
    DEFAULT_MEMBER_PERMISSIONS = c.MEMBER.defaults;
    MEMBER_EDIT_PERMISSIONS = c.MEMBER_EDIT_PERMISSIONS;
    MODULE_LABELS = Object.fromEntries(c.MODULES.map((x) => [x.key, x.label]));
    DEFAULT_MODULES = Object.fromEntries(c.MODULES.map((x) => [x.key, x.default]));
    MODULE_GROUPS = c.MODULE_GROUP_TITLES.map((title) => ({
        title,
        keys: c.MODULES.filter((x) => x.group === title).map((x) => x.key),
    }));
    PLANUNG_KEYS = c.PLANUNG_KEYS;
    DEFAULT_DOCUMENT_CATEGORIES = c.DEFAULT_DOCUMENT_CATEGORIES;
    DEFAULT_ROLE_LABELS = c.DEFAULT_ROLE_LABELS;
    OWNER_LABEL = c.OWNER_LABEL;
    DEFAULT_TIME_TRACKING_ROLES = c.DEFAULT_TIME_TRACKING_ROLES;
    POLIER_SETTINGS_COLUMNS = c.POLIER_SETTINGS_COLUMNS;
    RECHTE_TEXTE = c.TEXTE;
});
const rolle = (u) => u?.role ?? '';
const operator = (u) => !!u?.is_superadmin;
export const getPolierPermissions = (stored) => p().getPolierPermissions(text(stored));
export const getMemberPermissions = (stored) => p().getMemberPermissions(text(stored));
export const getEnabledModules = (stored) => p().getEnabledModules(text(stored));
export const isModuleEnabled = (stored, key) => p().isModuleEnabled(text(stored), key);
export const getRoleLabels = (stored) => p().getRoleLabels(text(stored));
export const getDocumentCategories = (stored) => p().getDocumentCategories(text(stored));
export const getTimeTrackingRoles = (stored) => p().getTimeTrackingRoles(text(stored));
/** usePolierPermissions' rule: admins and operators everything, poliers the set, members nothing. */
export const polierRechte = (user, stored) => p().polierRechte(rolle(user), operator(user), text(stored));
/** useMemberPermissions' rule: everyone but members everything except only_own_projects. */
export const memberRechte = (user, stored) => p().memberRechte(rolle(user), operator(user), text(stored));
/** useProjektRechte's rule: with only_own_projects, a colleague's project loses the edit rights. */
export function projektRechte(user, stored, project) {
    const creator = project ? (project.createdBy ?? project.created_by ?? '') : '';
    return p().projektRechte(rolle(user), operator(user), text(stored), user?.id ?? '', !!project, creator);
}
export const darfOperationsFuer = (user, storedPolier) => !!user && p().darfOperations(rolle(user), operator(user), text(storedPolier));
export const darfEinstellungenFuer = (user, storedPolier) => !!user && p().darfEinstellungen(rolle(user), operator(user), text(storedPolier));
export const rollenwechselFehler = (targetIsOwner, newRole, currentRole, adminCount) => p().rollenwechselFehler(targetIsOwner, newRole, currentRole, adminCount);
export const entfernenFehler = (targetIsOwner, currentRole, adminCount) => p().entfernenFehler(targetIsOwner, currentRole, adminCount);
export const inhaberwechselFehler = (callerIsOwner, targetRole) => p().inhaberwechselFehler(callerIsOwner, targetRole);
export const sitzungenBeendenFehler = (message, adminLabel) => p().sitzungenBeendenFehler(message, adminLabel);
export const abmeldeErgebnisText = (anzahl, name) => p().abmeldeErgebnisText(anzahl, name);
export const zitiert = (name) => p().zitiert(name);
export const entfernenFrage = (name) => p().entfernenFrage(name);
export const inhaberErledigtText = (name) => p().inhaberErledigtText(name);
export const inhaberNichtAdminText = (name, adminLabel) => p().inhaberNichtAdminText(name, adminLabel);
export const einladungsText = (code) => p().einladungsText(code);
export const rollenFrage = (name, befoerdern, storedLabels) => p().rollenFrage(name, befoerdern, text(storedLabels));
