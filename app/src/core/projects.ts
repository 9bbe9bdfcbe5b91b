// Projects (core/projects): child-list differences, statuses and phases, the status rule,
// template and wood-list texts. The server checks statuses with the same rule.
import { coreArea } from './loader';
import type { Rechte, RechteNutzer } from './permissions';

export type ProjectStatus = 'entwurf' | 'aktiv' | 'abgeschlossen' | 'archiviert';
export type ListKind = 'todos' | 'material' | 'notes' | 'wood';

export interface StatusColors {
  bg: string;
  text: string;
}
export interface PhaseDef {
  key: string;
  label: string;
  color: string;
}
export interface CategoryRow {
  name: string;
  color: string;
  position: number;
}
/** Rows to upsert (the caller's own item objects) and ids to delete. */
export interface ListDiff<T> {
  upsert: T[];
  remove: string[];
}
export interface HolzSumme {
  baumart: string;
  festmeter: number;
  stueckzahl: number;
}

interface Constants {
  STATUSES: ProjectStatus[];
  STATUS_LABELS: Record<ProjectStatus, string>;
  STATUS_COLORS: Record<ProjectStatus, StatusColors>;
  PHASES: PhaseDef[];
  TEMPLATE_CATEGORIES: string[];
  CATEGORY_COLORS: Record<string, string>;
  CATEGORY_COLOR_PALETTE: string[];
  MATERIAL_UNITS: string[];
  TAG_COLORS: string[];
  TEMPLATE_PARTS: string[];
  BAUMARTEN: string[];
  SORTEN: string[];
  GUETEKLASSEN: string[];
  TEXTE: Record<'STATUS_NICHT_ERLAUBT' | 'ALLGEMEIN_STATUS' | 'ANLAGE_NICHT_ERLAUBT' | 'NAME_FEHLT', string>;
}

/** The raw exports of core/wasm/projects_bindings.cpp. */
interface ProjectsCore {
  projectsConstants(): Constants;
  isUuid(text: string): boolean;
  generateItemId(nowMs: number, random6: string): string;
  berechneDiff<T>(kind: string, previous: readonly T[] | null, next: readonly T[]): ListDiff<T> | null;
  statusLabel(status: string): string;
  statusListLabel(status: string): string;
  statusColors(status: string): StatusColors;
  statusRank(status: string): number;
  phaseLabel(phase: string): string;
  phaseColor(phase: string): string;
  formatBytes(bytes: number): string;
  getCategoryColor(name: string): string;
  getDefaultCategories(): CategoryRow[];
  vorlageAnwendenTitel(name: string): string;
  vorlageAnwendenText(todos: number, material: number, notes: number, milestones: number): string;
  vorlageTeilweiseFehler(failed: string[]): string | null;
  holzMassText(staerkeCm: number | null, laengeM: number | null): string;
  holzMengeText(stueckzahl: number, festmeter: number): string;
  holzSummen(items: { baumart: string; stueckzahl: number; festmeter: number }[]): HolzSumme[];
  unbekannterStatusText(status: string): string;
  statusWechselFehler(role: string, superadmin: boolean, rights: Rechte, from: string, to: string, isSystemDefault: boolean): string | null;
  anlageFehler(role: string, superadmin: boolean, rights: Rechte, status: string): string | null;
  projektNameFehler(name: string): string | null;
}

/** Filled by loadCore(). */
export let PROJECT_STATUSES: ProjectStatus[] = [];
export let STATUS_LABELS = {} as Record<ProjectStatus, string>;
export let STATUS_COLORS = {} as Record<ProjectStatus, StatusColors>;
export let PHASES: PhaseDef[] = [];
export let TEMPLATE_CATEGORIES: string[] = [];
export let CATEGORY_COLORS: Record<string, string> = {};
export let CATEGORY_COLOR_PALETTE: string[] = [];
export let MATERIAL_UNITS: string[] = [];
/** The first is the default colour of a new tag. */
export let TAG_COLORS: string[] = [];
/** Batches of a template application: "Aufgaben", "Material", "Notizen", "Meilensteine". */
export let TEMPLATE_PARTS: string[] = [];
export let BAUMARTEN: string[] = [];
export let SORTEN: string[] = [];
export let GUETEKLASSEN: string[] = [];
export let PROJEKT_TEXTE = {} as Constants['TEXTE'];

const p = coreArea<ProjectsCore>((m) => {
  const c = m.projectsConstants();
  PROJECT_STATUSES = c.STATUSES;
  STATUS_LABELS = c.STATUS_LABELS;
  STATUS_COLORS = c.STATUS_COLORS;
  PHASES = c.PHASES;
  TEMPLATE_CATEGORIES = c.TEMPLATE_CATEGORIES;
  CATEGORY_COLORS = c.CATEGORY_COLORS;
  CATEGORY_COLOR_PALETTE = c.CATEGORY_COLOR_PALETTE;
  MATERIAL_UNITS = c.MATERIAL_UNITS;
  TAG_COLORS = c.TAG_COLORS;
  TEMPLATE_PARTS = c.TEMPLATE_PARTS;
  BAUMARTEN = c.BAUMARTEN;
  SORTEN = c.SORTEN;
  GUETEKLASSEN = c.GUETEKLASSEN;
  PROJEKT_TEXTE = c.TEXTE;
});

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';
const random6 = () => Array.from(crypto.getRandomValues(new Uint8Array(6)), (b) => BASE36[b % 36]).join('');

/** 8-4-4-4-12 hex digits, either case. */
export const isUuid = (text: string | null | undefined): boolean => typeof text === 'string' && p().isUuid(text);
/** "t_<ms>_<six base-36 characters>": a local id for template items and rows not yet written. */
export const generateItemId = (nowMs: number = Date.now(), random: string = random6()): string =>
  p().generateItemId(nowMs, random);

/**
 * Rows of `next` that are new or changed, and ids of `previous` (uuids only) missing from
 * `next`. Without a previous list every row is written and nothing deleted.
 */
export function berechneDiff<T extends { id: string }>(
  kind: ListKind,
  previous: readonly T[] | null | undefined,
  next: readonly T[],
): ListDiff<T> {
  const diff = p().berechneDiff(kind, previous ?? null, next);
  if (!diff) throw new Error(`[Projekte] unbekannte Liste ${kind}`);
  return diff;
}

/** Unknown statuses show their raw value, sort as rank 1 and take the `aktiv` colours. */
export const statusLabel = (status: string): string => p().statusLabel(status);
/** List badge: "Abgeschl." for `abgeschlossen`, else the label. */
export const statusListLabel = (status: string): string => p().statusListLabel(status);
export const statusColors = (status: string): StatusColors => p().statusColors(status);
export const statusRank = (status: string): number => p().statusRank(status);
/** Unknown keys show themselves in "#64748b"; no phase is "". */
export const phaseLabel = (phase: string | null | undefined): string => p().phaseLabel(phase ?? '');
export const phaseColor = (phase: string | null | undefined): string => p().phaseColor(phase ?? '');
/** "512 B", "12 KB", "3,4 MB" (1024-based). */
export const formatBytes = (bytes: number | null | undefined): string => p().formatBytes(bytes ?? 0);

/** Colour of a default category, else "#a0aec0". */
export const getCategoryColor = (name: string | null | undefined): string => p().getCategoryColor(name ?? '');
/** The default categories as rows with positions 0..4. */
export const getDefaultCategories = (): CategoryRow[] => p().getDefaultCategories();

export interface TemplateLists {
  todos?: readonly unknown[] | null;
  material?: readonly unknown[] | null;
  notes?: readonly unknown[] | null;
  milestones?: readonly unknown[] | null;
}
const count = (list: readonly unknown[] | null | undefined) => list?.length ?? 0;
/** Title of the confirmation before a template is applied. */
export const vorlageAnwendenTitel = (name: string): string => p().vorlageAnwendenTitel(name);
/** "Hinzugefügt: 3 Aufgaben · 1 Meilensteine" or "Keine Inhalte". */
export const vorlageAnwendenText = (t: TemplateLists): string =>
  p().vorlageAnwendenText(count(t.todos), count(t.material), count(t.notes), count(t.milestones));
/** The message of a partly applied template; null when no batch failed. */
export const vorlageTeilweiseFehler = (failed: string[]): string | null => p().vorlageTeilweiseFehler(failed);

const nummer = (v: number | null | undefined) => (typeof v === 'number' ? v : null);
/** "30 cm × 4,5 m"; a measure that is missing or 0 is left out. */
export const holzMassText = (staerkeCm: number | null | undefined, laengeM: number | null | undefined): string =>
  p().holzMassText(nummer(staerkeCm), nummer(laengeM));
/** "3 Stk · 1,25 Fm"; pieces default to 1, volume to 0. */
export const holzMengeText = (stueckzahl: number | null | undefined, festmeter: number | null | undefined): string =>
  p().holzMengeText(stueckzahl ?? 1, festmeter ?? 0);
/** Volume and pieces per species, largest volume first. */
export const holzSummen = (
  items: readonly { baumart?: string | null; stueckzahl?: number | null; festmeter?: number | null }[],
): HolzSumme[] =>
  p().holzSummen(items.map((i) => ({ baumart: i.baumart ?? '', stueckzahl: i.stueckzahl ?? 1, festmeter: i.festmeter ?? 0 })));

const rolle = (u: RechteNutzer | null | undefined) => u?.role ?? '';
const operator = (u: RechteNutzer | null | undefined) => !!u?.is_superadmin;
/** "Unbekannter Status „<status>“." */
export const unbekannterStatusText = (status: string): string => p().unbekannterStatusText(status);
/**
 * Null when the user may move the project from `from` to `to`, else the refusal.
 * `projektRechte` as permissions.projektRechte returns them for this project.
 */
export const statusWechselFehler = (
  user: RechteNutzer | null | undefined,
  projektRechte: Rechte,
  from: string,
  to: string,
  isSystemDefault: boolean,
): string | null => p().statusWechselFehler(rolle(user), operator(user), projektRechte, from, to, isSystemDefault);
/** Null when the user may create a project in `status`, else the refusal. */
export const anlageFehler = (user: RechteNutzer | null | undefined, memberRechte: Rechte, status: string): string | null =>
  p().anlageFehler(rolle(user), operator(user), memberRechte, status);
/** "Bitte gib einen Projektnamen ein." for a blank name, else null. */
export const projektNameFehler = (name: string | null | undefined): string | null => p().projektNameFehler(name ?? '');
