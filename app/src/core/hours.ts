// Hours (core/hours): project proposals for free-text sites, the form rules, the change-log
// fields, trend warnings and the crew summary. The server checks entries with the same rules.
import { coreArea } from './loader';

export interface ProjektVorschlag {
  projectId: string;
  projectName: string;
  score: number;
}
export interface FormEintrag {
  from: string;
  to: string;
  pause: string | number;
  site: string;
}
/** The logged fields of one entry; a missing note, activity or category is ''. */
export interface EintragFelder {
  from: string;
  to: string;
  pauseMin: number;
  site: string;
  note: string;
  taetigkeit: string;
  categoryId: string;
  userId: string;
}
export interface KolonnenAnpassung {
  from?: string;
  to?: string;
  pauseMin?: string | number;
}
export interface KolonnenSumme {
  perPersonMin: number;
  totalMin: number;
  perPersonLabel: string;
  totalLabel: string;
  /** "8h pro Person · 3 Mitarbeiter · 24h gesamt" */
  zeile: string;
}
export type TrendStufe = 'alert' | 'warning';

type Texte = Record<
  'BIS_VOR_VON' | 'PAUSE_ZU_LANG' | 'WOCHENENDE' | 'LUECKE_FRAGE' | 'OHNE_PROJEKT' | 'BUDGET_WARNUNG' | 'UEBERSTUNDEN_WARNUNG',
  string
>;

/** The raw exports of core/wasm/hours_bindings.cpp. */
interface HoursCore {
  hoursConstants(): { DEFAULT_MATCH_THRESHOLD: number; TAGESSUMME_GRENZE: number; TREND_DEFAULT_HOURLY_RATE: number; TEXTE: Texte };
  levenshtein(a: string, b: string): number;
  findBestProjectMatch(text: string, projects: { id: string; name: string }[], threshold: number): ProjektVorschlag | null;
  naechsteZeiten(topEnd: string, defaultStart: string, defaultEnd: string, defaultPause: number): { from: string; to: string; pauseMin: number };
  eintragHinweise(from: string, to: string, pause: string): string[];
  eintragFehler(from: string, to: string, pauseMin: number): string | null;
  lueckenText(entries: FormEintrag[]): string | null;
  duplikatText(entries: FormEintrag[], live: FormEintrag[]): string | null;
  tagessummeWarnung(minutes: number): string | null;
  aenderungsFelder(before: EintragFelder, after: EintragFelder): { oldValues: string; newValues: string } | null;
  trendStufe(value: number, warning: number, alert: number): TrendStufe | null;
  budgetProzent(cost: number, budget: number): number;
  ueberstunden(actualMinutes: number, targetMinutes: number): number;
  budgetText(project: string, percent: number): string;
  ueberstundenText(name: string, hours: number): string;
  calculateSummary(from: string, to: string, pause: string, userIds: string[], overrides: Record<string, KolonnenAnpassung>): KolonnenSumme;
}

export let DEFAULT_MATCH_THRESHOLD = 0.6;
/** Minutes of a day above which the preview warns. */
export let TAGESSUMME_GRENZE = 600;
export let TREND_DEFAULT_HOURLY_RATE = 35;
export let STUNDEN_TEXTE = {} as Texte;

const h = coreArea<HoursCore>((m) => {
  const c = m.hoursConstants();
  DEFAULT_MATCH_THRESHOLD = c.DEFAULT_MATCH_THRESHOLD;
  TAGESSUMME_GRENZE = c.TAGESSUMME_GRENZE;
  TREND_DEFAULT_HOURLY_RATE = c.TREND_DEFAULT_HOURLY_RATE;
  STUNDEN_TEXTE = c.TEXTE;
});

export const levenshtein = (a: string, b: string): number => h().levenshtein(a, b);
/** Best project for a free-text site (containment 0.85, else edit distance); first wins on ties. */
export const findBestProjectMatch = (
  text: string,
  projects: readonly { id: string; name: string | null }[],
  threshold: number = DEFAULT_MATCH_THRESHOLD,
): ProjektVorschlag | null =>
  h().findBestProjectMatch(text, projects.map((p) => ({ id: p.id, name: p.name ?? '' })), threshold);
/** Times of an entry added on top of the day form. */
export const naechsteZeiten = (topEnd: string, defaultStart: string, defaultEnd: string, defaultPause: number) =>
  h().naechsteZeiten(topEnd, defaultStart, defaultEnd, defaultPause);
export const eintragHinweise = (from: string, to: string, pause: string | number): string[] =>
  h().eintragHinweise(from, to, String(pause));
/** Why the server refuses an entry, or null. */
export const eintragFehler = (from: string, to: string, pauseMin: number): string | null => h().eintragFehler(from, to, pauseMin);
export const lueckenText = (entries: FormEintrag[]): string | null => h().lueckenText(entries);
export const duplikatText = (entries: FormEintrag[], live: FormEintrag[]): string | null => h().duplikatText(entries, live);
export const tagessummeWarnung = (minutes: number): string | null => h().tagessummeWarnung(minutes);
/** `old_values` / `new_values` of a change row (JSON objects), or null when nothing changed. */
export function aenderungsFelder(before: EintragFelder, after: EintragFelder): { oldValues: object; newValues: object } | null {
  const diff = h().aenderungsFelder(before, after);
  return diff && { oldValues: JSON.parse(diff.oldValues), newValues: JSON.parse(diff.newValues) };
}
export const trendStufe = (value: number, warning: number, alert: number): TrendStufe | null => h().trendStufe(value, warning, alert);
export const budgetProzent = (cost: number, budget: number): number => h().budgetProzent(cost, budget);
export const ueberstunden = (actualMinutes: number, targetMinutes: number): number => h().ueberstunden(actualMinutes, targetMinutes);
export const budgetText = (project: string, percent: number): string => h().budgetText(project, percent);
export const ueberstundenText = (name: string, hours: number): string => h().ueberstundenText(name, hours);
export const calculateSummary = (
  from: string,
  to: string,
  pause: string | number,
  userIds: string[],
  overrides: Record<string, KolonnenAnpassung> = {},
): KolonnenSumme => h().calculateSummary(from, to, String(pause), userIds, overrides);
