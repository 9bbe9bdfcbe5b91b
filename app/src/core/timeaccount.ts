// Hour accounts: targets, balances, completeness, corrections, monthly report, reset (core/timeaccount).
import { coreArea } from './loader';
import type { AbsenceLike, BetriebRegeln as BetriebLike, PersonRegeln as PersonLike } from './absences';

/** The columns of a time entry the figures read. */
export interface EintragLike {
  date: string;
  from_time: string;
  to_time: string;
  pause_min?: number | null;
  site?: string | null;
}

export type KorrekturTyp = 'overtime' | 'vacation' | 'sick';
export interface Korrekturen {
  overtime: number;
  vacation: number;
  sick: number;
}

/** Own figures (approved absences other than "Überstunden" free a day), Go team view, office team view. */
export type Regel = 'eigene' | 'teamGo' | 'teamOps';

export interface Tag {
  date: string;
  art: 'erfasst' | 'fehlt' | 'abwesend' | 'feiertag' | 'zukunft' | 'frei';
  name: string;
}
export interface Vollstaendigkeit {
  erfasst: number;
  soll: number;
  prozent: number;
  tage: Tag[];
  fehlend: string[];
  fehltText: string;
}
export interface GoKonto {
  hatKonto: boolean;
  istMin: number;
  sollMin: number;
  kontoMin: number;
  start: string;
  stichtag: string;
  erster: string;
  kontoText: string;
  sollZeile: string;
}
export interface Periode {
  istMin: number;
  sollMin: number;
  diffMin: number;
  diffText: string;
}
export interface TeamZeile {
  sollMin: number;
  istMin: number;
  diffMin: number;
  jahresDiffMin: number;
}
export interface Kennzahlen {
  istMin: number;
  sollMin: number;
  kontoMin: number;
  monatMin: number;
  monatEintraege: number;
  ausgeblendeteEintraege: number;
  kontoStart: string;
  urlaubGenommen: number;
  urlaubGeplant: number;
  krankTage: number;
  resturlaub: number;
}
export interface Monatsbericht {
  istMin: number;
  sollMin: number;
  saldoMin: number;
  saldoText: string;
  pausenMin: number;
  tageErfasst: number;
  baustellen: Array<{ site: string; minutes: number }>;
  vollstaendig: Vollstaendigkeit;
  abwesenheiten: Array<{ type: string; days: number }>;
}
/** One side of a change row (`old_values` / `new_values`). */
export interface AenderungsWerte {
  from?: string;
  to?: string;
  pauseMin?: number;
  site?: string;
  note?: string;
  taetigkeit?: string;
}

type Datum = string | null | undefined;

/** The raw exports of core/wasm/timeaccount_bindings.cpp. */
interface TimeAccountCore {
  kontoStartFuer(org: Datum, person: Datum, first: Datum): string | null;
  stichtagFuer(org: Datum, person: Datum): string | null;
  formatKontoDatum(text: Datum): string;
  formatKontoDatumKurz(text: Datum): string;
  tagesSollMinuten(org: BetriebLike | null, person: PersonLike | null): number;
  tagesStundenText(org: BetriebLike | null, person: PersonLike | null): string;
  arbeitstageFuer(org: BetriebLike | null, person: PersonLike | null): number[];
  berechneSollMinuten(from: string, to: string, start: Datum, absences: AbsenceLike[], workDays: number[],
    state: string, daily: number, today: string): number;
  kontoText(minutes: number): string;
  differenzText(minutes: number): string;
  fmtDelta(delta: number, type: string): string;
  typeLabel(type: string): string;
  typeUnit(type: string): string;
  korrekturSummen(rows: Array<{ type: string; delta: number | null }>): Korrekturen;
  korrekturWert(type: string, text: string): number | null;
  goKonto(entries: EintragLike[], absences: AbsenceLike[], org: BetriebLike | null, person: PersonLike | null,
    orgCutoff: Datum, personCutoff: Datum, today: string): GoKonto;
  periodenZahlen(entries: EintragLike[], absences: AbsenceLike[], from: string, to: string, start: Datum,
    workDays: number[], state: string, daily: number, today: string): Periode;
  vollstaendigkeit(regel: Regel, entries: EintragLike[], absences: AbsenceLike[], from: string, to: string,
    workDays: number[], state: string, today: string): Vollstaendigkeit;
  teamKontoZeile(entries: EintragLike[], absences: AbsenceLike[], from: string, to: string, org: BetriebLike | null,
    person: PersonLike | null, orgCutoff: Datum, personCutoff: Datum, today: string): TeamZeile;
  berechneKennzahlen(entries: EintragLike[], absences: AbsenceLike[], korrekturen: Korrekturen, org: BetriebLike | null,
    person: PersonLike | null, orgCutoff: Datum, personCutoff: Datum, today: string): Kennzahlen;
  ueberstundenSchaetzung(entries: EintragLike[], absences: AbsenceLike[], year: number, org: BetriebLike | null,
    person: PersonLike | null, cutoff: Datum, correction: number, today: string): number;
  monatsbericht(entries: EintragLike[], absences: AbsenceLike[], year: number, month: number, org: BetriebLike | null,
    person: PersonLike | null, orgCutoff: Datum, personCutoff: Datum, earliest: Datum, today: string): Monatsbericht;
  aenderungsZeilen(before: Record<string, string>, after: Record<string, string>): string[];
  resetFehler(scopes: string[], cutoff: string): string;
  resetBestaetigt(typed: string): boolean;
  resetAnzahlen(counts: Array<[string, number]>): string;
  resetErgebnisText(counts: Array<[string, number]>): string;
  undoErgebnisText(restored: Array<[string, number]>, purged: Array<[string, number]>): string;
  resetUmfaenge(): Array<{ key: string; label: string }>;
}

/** Scopes of the fresh start, in their order: key ("hours", …) and label ("Stunden", …). */
export const RESET_UMFAENGE: Array<{ key: string; label: string }> = [];

const core = coreArea<TimeAccountCore>((raw) => {
  RESET_UMFAENGE.splice(0, RESET_UMFAENGE.length, ...raw.resetUmfaenge());
});

const list = <T>(items: readonly T[]) => [...items];

export const kontoStartFuer = (org: Datum, person: Datum, first: Datum) => core().kontoStartFuer(org, person, first);
export const stichtagFuer = (org: Datum, person: Datum) => core().stichtagFuer(org, person);
export const formatKontoDatum = (text: Datum) => core().formatKontoDatum(text);
export const formatKontoDatumKurz = (text: Datum) => core().formatKontoDatumKurz(text);
/** Minutes per working day: the person's daily hours, else the organisation's, else 8 h. */
export const tagesSollMinuten = (org: BetriebLike | null, person: PersonLike | null) => core().tagesSollMinuten(org, person);
export const tagesStundenText = (org: BetriebLike | null, person: PersonLike | null) => core().tagesStundenText(org, person);
export const arbeitstageFuer = (org: BetriebLike | null, person: PersonLike | null) => core().arbeitstageFuer(org, person);

export function berechneSollMinuten(from: string, to: string, start: Datum, absences: readonly AbsenceLike[],
  workDays: readonly number[], state: string | null | undefined, daily: number, today: string): number {
  return core().berechneSollMinuten(from, to, start, list(absences), list(workDays), state ?? '', daily, today);
}

export const kontoText = (minutes: number) => core().kontoText(minutes);
export const differenzText = (minutes: number) => core().differenzText(minutes);
export const fmtDelta = (delta: number, type: string) => core().fmtDelta(delta, type);
export const typeLabel = (type: string) => core().typeLabel(type);
export const typeUnit = (type: string) => core().typeUnit(type);
export function korrekturSummen(rows: ReadonlyArray<{ type: string; delta: number | null }>): Korrekturen {
  return core().korrekturSummen(list(rows));
}
/** A typed correction's value; null for 0, unreadable text or an unknown type ("Ungültig"). */
export const korrekturWert = (type: string, text: string) => core().korrekturWert(type, text);

export function goKonto(entries: readonly EintragLike[], absences: readonly AbsenceLike[], org: BetriebLike | null,
  person: PersonLike | null, orgCutoff: Datum, personCutoff: Datum, today: string): GoKonto {
  return core().goKonto(list(entries), list(absences), org, person, orgCutoff, personCutoff, today);
}
export function periodenZahlen(entries: readonly EintragLike[], absences: readonly AbsenceLike[], from: string, to: string,
  start: Datum, workDays: readonly number[], state: string | null | undefined, daily: number, today: string): Periode {
  return core().periodenZahlen(list(entries), list(absences), from, to, start, list(workDays), state ?? '', daily, today);
}
export function vollstaendigkeit(regel: Regel, entries: readonly EintragLike[], absences: readonly AbsenceLike[],
  from: string, to: string, workDays: readonly number[], state: string | null | undefined, today: string): Vollstaendigkeit {
  return core().vollstaendigkeit(regel, list(entries), list(absences), from, to, list(workDays), state ?? '', today);
}
export function teamKontoZeile(entries: readonly EintragLike[], absences: readonly AbsenceLike[], from: string, to: string,
  org: BetriebLike | null, person: PersonLike | null, orgCutoff: Datum, personCutoff: Datum, today: string): TeamZeile {
  return core().teamKontoZeile(list(entries), list(absences), from, to, org, person, orgCutoff, personCutoff, today);
}
export function berechneKennzahlen(entries: readonly EintragLike[], absences: readonly AbsenceLike[],
  korrekturen: Korrekturen, org: BetriebLike | null, person: PersonLike | null, orgCutoff: Datum, personCutoff: Datum,
  today: string): Kennzahlen {
  return core().berechneKennzahlen(list(entries), list(absences), korrekturen, org, person, orgCutoff, personCutoff, today);
}
/** Overtime estimate of one person and year, in minutes. */
export function ueberstundenSchaetzung(entries: readonly EintragLike[], absences: readonly AbsenceLike[], year: number,
  org: BetriebLike | null, person: PersonLike | null, cutoff: Datum, correction: number, today: string): number {
  return core().ueberstundenSchaetzung(list(entries), list(absences), year, org, person, cutoff, correction, today);
}
export function monatsbericht(entries: readonly EintragLike[], absences: readonly AbsenceLike[], year: number,
  month: number, org: BetriebLike | null, person: PersonLike | null, orgCutoff: Datum, personCutoff: Datum,
  earliest: Datum, today: string): Monatsbericht {
  return core().monatsbericht(list(entries), list(absences), year, month, org, person, orgCutoff, personCutoff,
    earliest, today);
}

function seite(v: AenderungsWerte | null | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  if (!v) return out;
  for (const key of ['from', 'to', 'site', 'note', 'taetigkeit'] as const)
    if (typeof v[key] === 'string') out[key] = v[key]!;
  if (typeof v.pauseMin === 'number') out.pause = String(v.pauseMin);
  return out;
}
/** The lines of one change row under "Nachträgliche Änderungen"; empty for rows without shown fields. */
export function aenderungsZeilen(before: AenderungsWerte | null | undefined, after: AenderungsWerte | null | undefined): string[] {
  return core().aenderungsZeilen(seite(before), seite(after));
}

export const resetFehler = (scopes: readonly string[], cutoff: string) => core().resetFehler(list(scopes), cutoff);
export const resetBestaetigt = (typed: string) => core().resetBestaetigt(typed);
/** Counts per scope key in the scopes' order. */
const anzahlen = (counts: Record<string, number>): Array<[string, number]> =>
  RESET_UMFAENGE.filter((u) => u.key in counts).map((u) => [u.key, counts[u.key]!]);
/** "12 Stunden, 3 Abwesenheiten" */
export const resetAnzahlen = (counts: Record<string, number>) => core().resetAnzahlen(anzahlen(counts));
export const resetErgebnisText = (counts: Record<string, number>) => core().resetErgebnisText(anzahlen(counts));
/** "Die Daten sind wieder da." only when the trash purge took nothing meanwhile, else the partial result. */
export function undoErgebnisText(restored: Record<string, number>, purged: Record<string, number>): string {
  return core().undoErgebnisText(anzahlen(restored), anzahlen(purged));
}
