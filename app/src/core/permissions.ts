// Roles, permission sets and module switches (core/permissions); the server computes the same.
import { coreArea } from './loader';

export type Rechte = Record<string, boolean>;
export interface RoleLabels {
  admin: string;
  polier: string;
  member: string;
}
export interface ModuleDef {
  key: string;
  label: string;
  default: boolean;
  group: string;
}
export interface ModuleGroup {
  title: string;
  keys: string[];
}

interface PermissionDefs {
  order: string[];
  labels: Record<string, string>;
  descriptions: Record<string, string>;
  defaults: Rechte;
}

interface Constants {
  POLIER: PermissionDefs;
  MEMBER: PermissionDefs;
  MEMBER_EDIT_PERMISSIONS: string[];
  MODULES: ModuleDef[];
  MODULE_GROUP_TITLES: string[];
  PLANUNG_KEYS: string[];
  DEFAULT_DOCUMENT_CATEGORIES: string[];
  DEFAULT_ROLE_LABELS: RoleLabels;
  OWNER_LABEL: string;
  DEFAULT_TIME_TRACKING_ROLES: string[];
  POLIER_SETTINGS_COLUMNS: string[];
  TEXTE: Record<string, string>;
}

/** The raw exports of core/wasm/permissions_bindings.cpp. */
interface PermissionsCore {
  permissionsConstants(): Constants;
  getPolierPermissions(stored: string): Rechte;
  getMemberPermissions(stored: string): Rechte;
  getEnabledModules(stored: string): Rechte;
  isModuleEnabled(stored: string, key: string): boolean;
  getRoleLabels(stored: string): RoleLabels;
  getDocumentCategories(stored: string): string[];
  getTimeTrackingRoles(stored: string): string[];
  polierRechte(role: string, superadmin: boolean, stored: string): Rechte;
  memberRechte(role: string, superadmin: boolean, stored: string): Rechte;
  projektRechte(role: string, superadmin: boolean, stored: string, userId: string, hasProject: boolean, creator: string): Rechte;
  darfOperations(role: string, superadmin: boolean, stored: string): boolean;
  darfEinstellungen(role: string, superadmin: boolean, stored: string): boolean;
  rollenwechselFehler(owner: boolean, to: string, from: string, admins: number): string | null;
  entfernenFehler(owner: boolean, from: string, admins: number): string | null;
  inhaberwechselFehler(callerIsOwner: boolean, targetRole: string): string | null;
  sitzungenBeendenFehler(message: string, adminLabel: string): string;
  abmeldeErgebnisText(anzahl: number, name: string): string;
  zitiert(name: string): string;
  entfernenFrage(name: string): string;
  inhaberErledigtText(name: string): string;
  inhaberNichtAdminText(name: string, adminLabel: string): string;
  einladungsText(code: string): string;
  rollenFrage(name: string, befoerdern: boolean, storedLabels: string): string;
}

// Stored organisation values as the JSON text the core reads.
const text = (stored: unknown) => (stored === undefined || stored === null ? '' : JSON.stringify(stored));

/** Filled by loadCore(). */
export let POLIER_PERMISSION_ORDER: string[] = [];
export let POLIER_PERMISSION_LABELS: Record<string, string> = {};
export let POLIER_PERMISSION_DESCRIPTIONS: Record<string, string> = {};
export let DEFAULT_POLIER_PERMISSIONS: Rechte = {};
export let MEMBER_PERMISSION_ORDER: string[] = [];
export let MEMBER_PERMISSION_LABELS: Record<string, string> = {};
export let MEMBER_PERMISSION_DESCRIPTIONS: Record<string, string> = {};
export let DEFAULT_MEMBER_PERMISSIONS: Rechte = {};
export let MEMBER_EDIT_PERMISSIONS: string[] = [];
export let MODULE_LABELS: Record<string, string> = {};
export let DEFAULT_MODULES: Rechte = {};
export let MODULE_GROUPS: ModuleGroup[] = [];
export let PLANUNG_KEYS: string[] = [];
export let DEFAULT_DOCUMENT_CATEGORIES: string[] = [];
export let DEFAULT_ROLE_LABELS: RoleLabels = { admin: '', polier: '', member: '' };
export let OWNER_LABEL = '';
export let DEFAULT_TIME_TRACKING_ROLES: string[] = [];
/** Organisation columns a polier with manage_settings may change besides admins. */
export let POLIER_SETTINGS_COLUMNS: string[] = [];
export let RECHTE_TEXTE: Record<string, string> = {};

const p = coreArea<PermissionsCore>((m) => {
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

/** The signed-in user as the rights see them. */
export interface RechteNutzer {
  role?: string | null;
  is_superadmin?: boolean | null;
}
const rolle = (u: RechteNutzer | null | undefined) => u?.role ?? '';
const operator = (u: RechteNutzer | null | undefined) => !!u?.is_superadmin;

export const getPolierPermissions = (stored: unknown): Rechte => p().getPolierPermissions(text(stored));
export const getMemberPermissions = (stored: unknown): Rechte => p().getMemberPermissions(text(stored));
export const getEnabledModules = (stored: unknown): Rechte => p().getEnabledModules(text(stored));
export const isModuleEnabled = (stored: unknown, key: string): boolean => p().isModuleEnabled(text(stored), key);
export const getRoleLabels = (stored: unknown): RoleLabels => p().getRoleLabels(text(stored));
export const getDocumentCategories = (stored: unknown): string[] => p().getDocumentCategories(text(stored));
export const getTimeTrackingRoles = (stored: unknown): string[] => p().getTimeTrackingRoles(text(stored));

/** usePolierPermissions' rule: admins and operators everything, poliers the set, members nothing. */
export const polierRechte = (user: RechteNutzer | null | undefined, stored: unknown): Rechte =>
  p().polierRechte(rolle(user), operator(user), text(stored));
/** useMemberPermissions' rule: everyone but members everything except only_own_projects. */
export const memberRechte = (user: RechteNutzer | null | undefined, stored: unknown): Rechte =>
  p().memberRechte(rolle(user), operator(user), text(stored));

export interface ProjektRef {
  createdBy?: string | null;
  created_by?: string | null;
}
/** useProjektRechte's rule: with only_own_projects, a colleague's project loses the edit rights. */
export function projektRechte(
  user: (RechteNutzer & { id?: string | null }) | null | undefined,
  stored: unknown,
  project: ProjektRef | null | undefined,
): Rechte {
  const creator = project ? (project.createdBy ?? project.created_by ?? '') : '';
  return p().projektRechte(rolle(user), operator(user), text(stored), user?.id ?? '', !!project, creator);
}

export const darfOperationsFuer = (user: RechteNutzer | null | undefined, storedPolier: unknown): boolean =>
  !!user && p().darfOperations(rolle(user), operator(user), text(storedPolier));
export const darfEinstellungenFuer = (user: RechteNutzer | null | undefined, storedPolier: unknown): boolean =>
  !!user && p().darfEinstellungen(rolle(user), operator(user), text(storedPolier));

export const rollenwechselFehler = (targetIsOwner: boolean, newRole: string, currentRole: string, adminCount: number) =>
  p().rollenwechselFehler(targetIsOwner, newRole, currentRole, adminCount);
export const entfernenFehler = (targetIsOwner: boolean, currentRole: string, adminCount: number) =>
  p().entfernenFehler(targetIsOwner, currentRole, adminCount);
export const inhaberwechselFehler = (callerIsOwner: boolean, targetRole: string) =>
  p().inhaberwechselFehler(callerIsOwner, targetRole);
export const sitzungenBeendenFehler = (message: string, adminLabel: string) => p().sitzungenBeendenFehler(message, adminLabel);
export const abmeldeErgebnisText = (anzahl: number, name: string) => p().abmeldeErgebnisText(anzahl, name);
export const zitiert = (name: string) => p().zitiert(name);
export const entfernenFrage = (name: string) => p().entfernenFrage(name);
export const inhaberErledigtText = (name: string) => p().inhaberErledigtText(name);
export const inhaberNichtAdminText = (name: string, adminLabel: string) => p().inhaberNichtAdminText(name, adminLabel);
export const einladungsText = (code: string) => p().einladungsText(code);
export const rollenFrage = (name: string, befoerdern: boolean, storedLabels: unknown) =>
  p().rollenFrage(name, befoerdern, text(storedLabels));
