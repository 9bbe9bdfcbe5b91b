// Absence records, the vacation counters and the request texts (core/absences).
import { coreArea } from './loader';
import { dateOrText, toLocal, type LocalDateTime } from './dates';

/** The columns of an `absences` row the rules read. */
export interface AbsenceLike {
  type?: string | null;
  from_date?: string | null;
  to_date?: string | null;
  hours?: number | null;
  status?: string | null;
  approval_status?: string | null;
}

/** The organisation columns the counters read; missing values take their defaults. */
export interface BetriebRegeln {
  bundesland?: string | null;
  work_days?: number[] | null;
  vacation_days_per_year?: number | null;
  vacation_accrual_enabled?: boolean | null;
  daily_hours?: number | null;
}

/** The profile columns the counters read. */
export interface PersonRegeln {
  work_days?: number[] | null;
  daily_hours?: number | null;
}

/** The person's own account on the Go face. */
export interface GoKonto {
  anspruch: number;
  genommen: number;
  geplant: number;
  frei: number;
  krank: number;
  ueberstunden: number;
  sonstige: number;
  /** null without monthly accrual */
  aufgebaut: number | null;
  /** "4,5 genommen · 6 geplant · 19,5 frei" */
  text: string;
  /** "13,8/30 Tage"; empty without accrual */
  aufgebautText: string;
  /** empty unless more is planned or taken than accrued */
  warnung: string;
}

/** One person's line of the Operations absence overview. */
export interface AbwesenheitsUebersicht {
  anspruch: number;
  genommen: number;
  geplant: number;
  verplant: number;
  rest: number;
  krank: number;
  skug: number;
  berufsschule: number;
  ueba: number;
  sonstiges: number;
}

export interface Resturlaub {
  urlaubGenommen: number;
  urlaubGeplant: number;
  krankTage: number;
  resturlaub: number;
}

/** The history fields of an absence row. */
export interface AbsenceHistory {
  approval_status?: string | null;
  approval_note?: string | null;
  created_by?: string | null;
  created_at?: string | null;
  decided_by?: string | null;
  decided_at?: string | null;
}

export interface MemberName {
  id: string;
  name?: string | null;
}

type DateArg = LocalDateTime | string | null;
interface Vermerk {
  von?: string;
  am?: LocalDateTime;
}

/** The raw exports of core/wasm/absences_bindings.cpp. */
interface AbsencesCore {
  absencesConstants(): {
    ABSENCE_TYPES: string[];
    ABWESEND: string;
    DEFAULT_VACATION_DAYS: number;
    DEFAULT_DAILY_HOURS: number;
    TEXTE: Record<string, string>;
  };
  typeOrSonstiges(type: string): string;
  approvalStatusForRole(role: string): string;
  isApproved(a: AbsenceLike): boolean;
  hoursFromInput(text: string): number | null;
  absenceDaysInPeriod(a: AbsenceLike, start: DateArg, end: DateArg, state: string, workDays: readonly number[]): number;
  absenceSizeText(a: AbsenceLike, state: string, workDays: readonly number[]): string;
  abwesenheitsKonto(
    list: readonly AbsenceLike[],
    year: number,
    org: BetriebRegeln,
    stichtag: DateArg,
    today: LocalDateTime,
  ): GoKonto;
  abwesenheitsUebersicht(
    list: readonly AbsenceLike[],
    year: number,
    org: BetriebRegeln,
    person: PersonRegeln,
    stichtag: DateArg,
    urlaubKorrektur: number,
    krankKorrektur: number,
  ): AbwesenheitsUebersicht;
  resturlaub(
    list: readonly AbsenceLike[],
    org: BetriebRegeln,
    person: PersonRegeln,
    kontoStart: DateArg,
    urlaubKorrektur: number,
    today: LocalDateTime,
  ): Resturlaub;
  zeitraumText(from: string, to: string): string;
  antragPushText(name: string, type: string, from: string, to: string): string;
  antragGesendetText(type: string, from: string, to: string, hours: number | null): string;
  eingetragenText(type: string, from: string, to: string, hours: number | null): string;
  entscheidungTitel(genehmigt: boolean): string;
  entscheidungPushText(name: string, genehmigt: boolean, type: string, from: string, to: string): string;
  approvalLabel(status: string): string;
  verlaufZeilen(status: string, erstellt: Vermerk, entschieden: Vermerk, note: string): string[];
}

/** Filled by loadCore(); the types in the order every form offers them. */
export const ABSENCE_TYPES: string[] = [];
export let ABWESEND = '';
export let DEFAULT_VACATION_DAYS = 0;
export let DEFAULT_DAILY_HOURS = 0;
/** Dialog titles and messages of requesting, deciding, editing and deleting. */
export const ABSENCE_TEXTE: Record<string, string> = {};

const core = coreArea<AbsencesCore>((m) => {
  const c = m.absencesConstants();
  ABSENCE_TYPES.splice(0, ABSENCE_TYPES.length, ...c.ABSENCE_TYPES);
  ABWESEND = c.ABWESEND;
  DEFAULT_VACATION_DAYS = c.DEFAULT_VACATION_DAYS;
  DEFAULT_DAILY_HOURS = c.DEFAULT_DAILY_HOURS;
  Object.assign(ABSENCE_TEXTE, c.TEXTE);
});

type Day = Date | string | null | undefined;
type Text = string | null | undefined;
type Days = readonly number[] | null | undefined;
const day = (d: Day): DateArg => (d === null || d === undefined ? null : dateOrText(d));
const set = (s: Days) => (Array.isArray(s) ? s : []);

/** One of the seven types, else "Sonstiges". */
export const typeOrSonstiges = (type: Text): string => core().typeOrSonstiges(type ?? '');
/** "genehmigt" for admins and poliers, else "beantragt". */
export const approvalStatusForRole = (role: Text): string => core().approvalStatusForRole(role ?? '');
/** Approved ("genehmigt" or no status): the only absences that count. */
export const isApproved = (a: AbsenceLike): boolean => core().isApproved(a);
/** Typed hours; null for empty, zero or unreadable input (whole days). */
export const hoursFromInput = (text: Text): number | null => core().hoursFromInput(text ?? '');

/** Working days of the absence inside the period (both ends included). */
export function absenceDaysInPeriod(
  a: AbsenceLike,
  start: Date | string,
  end: Date | string,
  state: Text,
  workDays: Days,
): number {
  return core().absenceDaysInPeriod(a, day(start), day(end), state ?? '', set(workDays));
}

/** "4 Stunden" for hourly absences, else "3 Tage" (working days of its own range). */
export function absenceSizeText(a: AbsenceLike, state: Text, workDays: Days): string {
  return core().absenceSizeText(a, state ?? '', set(workDays));
}

/** The Go account of one person's absences for a year, from the person's cut-off. */
export function abwesenheitsKonto(
  absences: readonly AbsenceLike[],
  year: number,
  organization: BetriebRegeln | null | undefined,
  stichtag: Day,
  today: Date,
): GoKonto {
  return core().abwesenheitsKonto(absences, year, organization ?? {}, day(stichtag), toLocal(today));
}

/** The Operations overview line of one person's absences for a year. */
export function abwesenheitsUebersicht(
  absences: readonly AbsenceLike[],
  year: number,
  organization: BetriebRegeln | null | undefined,
  person: PersonRegeln | null | undefined,
  stichtag: Day,
  korrekturen: { vacation?: number; sick?: number } = {},
): AbwesenheitsUebersicht {
  return core().abwesenheitsUebersicht(
    absences,
    year,
    organization ?? {},
    person ?? {},
    day(stichtag),
    korrekturen.vacation ?? 0,
    korrekturen.sick ?? 0,
  );
}

/** Vacation and sick days of today's year for the team's person page. */
export function resturlaub(
  absences: readonly AbsenceLike[],
  organization: BetriebRegeln | null | undefined,
  person: PersonRegeln | null | undefined,
  kontoStart: Day,
  urlaubKorrektur: number,
  today: Date,
): Resturlaub {
  return core().resturlaub(absences, organization ?? {}, person ?? {}, day(kontoStart), urlaubKorrektur, toLocal(today));
}

/** "01.10.2025" or "01.10.2025–07.10.2025" */
export const zeitraumText = (from: string, to: string): string => core().zeitraumText(from, to);
/** Body of the request push: "Anna: Urlaub am 01.10.2025". */
export const antragPushText = (name: string, type: string, from: string, to: string): string =>
  core().antragPushText(name, type, from, to);
/** Message after a request was sent. */
export const antragGesendetText = (type: string, from: string, to: string, hours?: number | null): string =>
  core().antragGesendetText(type, from, to, hours ?? null);
/** Message after an approved absence was saved. */
export const eingetragenText = (type: string, from: string, to: string, hours?: number | null): string =>
  core().eingetragenText(type, from, to, hours ?? null);
/** "Antrag genehmigt" or "Antrag abgelehnt" */
export const entscheidungTitel = (genehmigt: boolean): string => core().entscheidungTitel(genehmigt);
/** Body of the decision push; an empty name reads "Dein Chef". */
export const entscheidungPushText = (deciderName: Text, genehmigt: boolean, type: string, from: string, to: string) =>
  core().entscheidungPushText(deciderName ?? '', genehmigt, type, from, to);
/** "Genehmigt", "Abgelehnt" or "Beantragt" */
export const approvalLabel = (status: Text): string => core().approvalLabel(status ?? '');

function vermerk(id: Text, at: Text, members: readonly MemberName[]): Vermerk {
  const v: Vermerk = {};
  if (id) v.von = members.find((m) => m.id === id)?.name ?? '';
  const t = at ? new Date(at) : null;
  if (t && !Number.isNaN(t.getTime())) v.am = toLocal(t);
  return v;
}

/** The lines of the history box ("Erstellt: von Anna · 30.09.25, 08:05", …); names from the member list. */
export function verlaufZeilen(a: AbsenceHistory, members: readonly MemberName[]): string[] {
  return core().verlaufZeilen(
    a.approval_status ?? '',
    vermerk(a.created_by, a.created_at, members),
    vermerk(a.decided_by, a.decided_at, members),
    a.approval_note ?? '',
  );
}
