// Project hub (core/projecthub): tab gates, the list (filter, sort, groups, kanban, summary)
// and the rules and texts of its dialogs.
import { coreArea } from './loader';
import type { RechteNutzer } from './permissions';

export interface KeyLabel {
  key: string;
  label: string;
}
export interface TabWahl {
  key: string;
  visible: boolean;
}
export interface HubProjekt {
  id: string;
  name: string;
  client: string;
  address: string;
  status: string;
  folderId: string | null;
  tagIds: string[];
  createdAt: number | null;
  updatedAt: number | null;
  /** Local "YYYY-MM" of the creation, "" without date. */
  createdMonth: string;
  isSystemDefault: boolean;
}
export interface HubFilter {
  /** Office: a folder includes its sub-folders; field: the exact folder. */
  office: boolean;
  isAdmin: boolean;
  /** "alle" or one status. */
  status: string;
  search: string;
  tagIds: string[];
  folderId: string | null;
  sortBy: string;
  groupBy: string;
}
export interface HubEingabe {
  projects: HubProjekt[];
  folders: { id: string; parentId: string | null; name: string }[];
  tags: { id: string; name: string }[];
  pinnedIds: string[];
  /** Projects with open shopping-list entries. */
  bedarfIds: string[];
  filter: HubFilter;
}
export interface HubGruppe {
  /** "" is the no-value group. */
  key: string;
  label: string;
  ids: string[];
}
export interface KanbanSpalte {
  status: string;
  label: string;
  ids: string[];
}
export interface HubListe {
  ids: string[];
  groups: HubGruppe[];
  kanban: KanbanSpalte[];
  /** "alle" and each status. */
  statusCounts: Record<string, number>;
  summary: string;
  /** The "Allgemein" card above the list. */
  showGeneral: boolean;
}
export interface Meldung {
  title: string;
  text: string;
}

interface Constants {
  SORT_KEYS: KeyLabel[];
  GROUP_KEYS: KeyLabel[];
  BULK_ZIELE: { status: string; label: string }[];
  VORLAGE_STANDARD_KATEGORIE: string;
  HUB_TABS_PAGE: string;
  DETAIL_TABS_PAGE: string;
  TEXTE: Record<'DUPLIZIERT_TITEL' | 'GESPEICHERT_TITEL' | 'KONTAKT_UEBERNOMMEN' | 'OHNE_ORDNER', string>;
}

/** The raw exports of core/wasm/projecthub_bindings.cpp. */
interface ProjecthubCore {
  projecthubConstants(): Constants;
  hubTabs(katalog: string, role: string, superadmin: boolean, storedPolier: string, storedModules: string, konfig: TabWahl[]): KeyLabel[];
  hubListe(eingabe: string): HubListe;
  vergleicheDeutsch(a: string, b: string): number;
  prioritaetsRang(names: string[]): number;
  kanbanZiele(status: string, isAdmin: boolean): string[];
  bearbeitbareStatus(current: string): string[];
  duplikatName(name: string): string;
  duplikatText(name: string): string;
  vorlageBeschreibung(name: string): string;
  vorlageGespeichertText(name: string): string;
  initialen(name: string): string;
  kontaktAdresse(street: string, postcode: string, city: string): string;
  bulkErgebnis(folder: boolean, total: number, failures: string[]): Meldung | null;
  flaecheLesen(text: string): { value: number | null; error: string | null };
  sollStundenLesen(text: string): number | null;
}

/** Filled by loadCore(). */
export let SORT_KEYS: KeyLabel[] = [];
export let GROUP_KEYS: KeyLabel[] = [];
/** "Auf Aktiv", "Auf Abgeschlossen": archiving has its own flow. */
export let BULK_ZIELE: { status: string; label: string }[] = [];
export let VORLAGE_STANDARD_KATEGORIE = '';
export let HUB_TABS_PAGE = '';
export let DETAIL_TABS_PAGE = '';
export let HUB_TEXTE = {} as Constants['TEXTE'];

const p = coreArea<ProjecthubCore>((m) => {
  const c = m.projecthubConstants();
  SORT_KEYS = c.SORT_KEYS;
  GROUP_KEYS = c.GROUP_KEYS;
  BULK_ZIELE = c.BULK_ZIELE;
  VORLAGE_STANDARD_KATEGORIE = c.VORLAGE_STANDARD_KATEGORIE;
  HUB_TABS_PAGE = c.HUB_TABS_PAGE;
  DETAIL_TABS_PAGE = c.DETAIL_TABS_PAGE;
  HUB_TEXTE = c.TEXTE;
});

export interface TabOrganisation {
  polier_permissions?: unknown;
  enabled_modules?: unknown;
}
const gespeichert = (v: unknown) => (v == null ? '' : typeof v === 'string' ? v : JSON.stringify(v));

/**
 * Tabs of the hub ("hub") or a project's detail frame ("detail") the user may open: module on,
 * role gate passed, finance tabs only with the finance right; configured order first.
 */
export const hubTabs = (
  katalog: 'hub' | 'detail',
  user: RechteNutzer | null | undefined,
  org: TabOrganisation | null | undefined,
  konfig: readonly TabWahl[] = [],
): KeyLabel[] =>
  p().hubTabs(katalog, user?.role ?? '', !!user?.is_superadmin, gespeichert(org?.polier_permissions), gespeichert(org?.enabled_modules), [...konfig]);

/** The hub list: filtered ids in order, groups, kanban columns, chip counts and summary. */
export const hubListe = (eingabe: HubEingabe): HubListe => p().hubListe(JSON.stringify(eingabe));
/** German order of two texts: -1, 0 or 1. */
export const vergleicheDeutsch = (a: string, b: string): number => p().vergleicheDeutsch(a, b);
export const prioritaetsRang = (tagNames: readonly string[]): number => p().prioritaetsRang([...tagNames]);
/** Statuses a kanban card may move to. */
export const kanbanZiele = (status: string, isAdmin: boolean): string[] => p().kanbanZiele(status, isAdmin);
/** Statuses the edit dialog offers; `archiviert` only to keep it. */
export const bearbeitbareStatus = (current: string): string[] => p().bearbeitbareStatus(current);
export const duplikatName = (name: string): string => p().duplikatName(name);
export const duplikatText = (name: string): string => p().duplikatText(name);
export const vorlageBeschreibung = (name: string): string => p().vorlageBeschreibung(name);
export const vorlageGespeichertText = (name: string): string => p().vorlageGespeichertText(name);
export const initialen = (name: string | null | undefined): string => p().initialen(name ?? '');
export const kontaktAdresse = (street?: string | null, postcode?: string | null, city?: string | null): string =>
  p().kontaktAdresse(street ?? '', postcode ?? '', city ?? '');
/** The message after a bulk change; null when nothing was refused. */
export const bulkErgebnis = (folder: boolean, total: number, failures: readonly string[]): Meldung | null =>
  p().bulkErgebnis(folder, total, [...failures]);
/** A typed area: null when blank, an error text when unreadable. */
export const flaecheLesen = (text: string): { value: number | null; error: string | null } => p().flaecheLesen(text);
/** Planned hours; null when blank, unreadable or not above 0. */
export const sollStundenLesen = (text: string): number | null => p().sollStundenLesen(text);
