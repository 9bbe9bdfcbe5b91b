// Stamp clock (core/stamp): ids, the workshop, booked pauses, the review, overlaps, the
// site-report split and the running display's texts.
import { coreArea } from './loader';
import type { AutoPauseRule } from './timecalc';

/** The stamp fields these rules read; other fields pass through untouched. */
export interface StempelFelder {
  site?: string;
  startTime: string;
  roundedFrom: string;
  roundedTo?: string | null;
  totalPauseMs?: number;
  pauseMin?: number;
}
export interface Pruefung {
  /** Booked pause per stamp in the given order, automatic top-up included. */
  pauses: number[];
  autoMinutes: number;
  /** "" when nothing was added. */
  autoText: string;
  /** "3 Einträge" */
  countText: string;
  totalMinutes: number;
  /** "7h 05min" */
  totalText: string;
}
export interface BeendetePause {
  totalPauseMs: number;
  from: string;
  to: string;
}

/** The raw exports of core/wasm/stamp_bindings.cpp. */
interface StampCore {
  stampConstants(): { WERKSTATT_SITE: string };
  stempelId(nowMs: number, random: number): string;
  werkstattName(name: string): string;
  isWerkstatt(site: string, projectId: string, name: string): boolean;
  bookedPauses(stamps: StempelFelder[], pauseStep: number): number[];
  stampNetMinutes(stamp: StempelFelder): number | null;
  entryEnd(stamp: StempelFelder): string;
  buildReview(stamps: StempelFelder[], pauseStep: number, rule: AutoPauseRule): Pruefung;
  reviewTotals(stamps: StempelFelder[]): Pruefung;
  overlapText(from: string, to: string, stamps: StempelFelder[], self: number): string | null;
  reportSplit(netMinutes: number, count: number): number[];
  removeQuestion(site: string): string;
  closePause(pauseStartTime: string, totalPauseMs: number, now: string): BeendetePause | null;
  workedMs(startTime: string, now: string, totalPauseMs: number, pauseStartTime: string): number;
  elapsedText(ms: number): string;
  pauseLine(n: number, from: string, to: string, ms: number): string;
  pauseTotalLine(ms: number, pauseStep: number): string | null;
  listPauseText(pauseMin: number): string;
  entryCount(count: number): string;
  crewOutcome(saved: number, skipped: number): string;
  mainButtonText(running: boolean, hasStamps: boolean, reviewOpen: boolean, saved: boolean, colleagues: number): string;
}

export let WERKSTATT_SITE = 'Werkstatt';

const s = coreArea<StampCore>((m) => {
  WERKSTATT_SITE = m.stampConstants().WERKSTATT_SITE;
});

const ID_SPAN = 36 ** 6;

/** "stempel_" + ms + "_" + six random base-36 characters. */
export const stempelId = (nowMs: number = Date.now(), random: number = Math.floor(Math.random() * ID_SPAN)): string =>
  s().stempelId(nowMs, random);
/** Trimmed workshop name; blank is "Werkstatt". */
export const werkstattName = (name: string | null | undefined): string => s().werkstattName(name ?? '');
/** An entry without a project whose site is the workshop name. */
export const isWerkstatt = (
  entry: { site?: string | null; project_id?: string | null; projectId?: string | null },
  workshopName?: string | null,
): boolean => s().isWerkstatt(entry.site ?? '', entry.project_id ?? entry.projectId ?? '', workshopName ?? '');
/** Booked pause per stamp: the larger of its own rounded pause and the gap to the next stamp. */
export const bookedPauses = (stamps: readonly StempelFelder[], pauseStep: number): number[] =>
  s().bookedPauses([...stamps], pauseStep);
/** The stamps with their booked pauses recomputed (order kept). */
export function recomputePauses<T extends StempelFelder>(stamps: readonly T[], pauseStep: number): T[] {
  const pauses = bookedPauses(stamps, pauseStep);
  return stamps.map((st, i) => ({ ...st, pauseMin: pauses[i] }));
}
/** Net minutes of a stamp, null while it runs. */
export const stampNetMinutes = (stamp: StempelFelder): number | null => s().stampNetMinutes(stamp);
/** The end of the entry a stamp becomes ("23:59" for a rounded 00:00). */
export const entryEnd = (stamp: StempelFelder): string => s().entryEnd(stamp);
/** Pauses recomputed, the automatic-pause rule applied, count and total. */
export const buildReview = (stamps: readonly StempelFelder[], pauseStep: number, rule: AutoPauseRule): Pruefung =>
  s().buildReview([...stamps], pauseStep, rule);
/** Count and total of stamps with their pauses as booked. */
export const reviewTotals = (stamps: readonly StempelFelder[]): Pruefung => s().reviewTotals([...stamps]);
/** "Überschneidung mit „…" (…–…)" for an edit overlapping another finished stamp, else null. */
export const overlapText = (from: string, to: string, stamps: readonly StempelFelder[], self = -1): string | null =>
  s().overlapText(from, to, [...stamps], self);
/** Site-report minutes per category: 15 × floor(net ÷ count ÷ 15), the remainder to the first. */
export const reportSplit = (netMinutes: number, count: number): number[] => s().reportSplit(netMinutes, count);
export const removeQuestion = (site: string | null | undefined): string => s().removeQuestion(site ?? '');
/** Ends the running pause at `now`; null when none runs. */
export const closePause = (pauseStartTime: string | null | undefined, totalPauseMs: number, now: string): BeendetePause | null =>
  s().closePause(pauseStartTime ?? '', totalPauseMs, now);
/** Working milliseconds of a running stamp at `now`. */
export const workedMs = (startTime: string, now: string, totalPauseMs: number, pauseStartTime?: string | null): number =>
  s().workedMs(startTime, now, totalPauseMs, pauseStartTime ?? '');
/** "HH:MM:SS" */
export const elapsedText = (ms: number): string => s().elapsedText(ms);
/** "Pause 1: 09:00 – 09:15  (15 min)" */
export const pauseLine = (n: number, from: string, to: string, ms: number): string => s().pauseLine(n, from, to, ms);
/** "Pause gesamt: MM:SS → N min", null below one second. */
export const pauseTotalLine = (ms: number, pauseStep: number): string | null => s().pauseTotalLine(ms, pauseStep);
/** "  ·  30 min Pause", "" for none. */
export const listPauseText = (pauseMin: number): string => s().listPauseText(pauseMin);
export const entryCount = (count: number): string => s().entryCount(count);
/** Outcome of a crew save under "Kolonne". */
export const crewOutcome = (saved: number, skipped: number): string => s().crewOutcome(saved, skipped);
/** The hours screen's main button; "" when hidden. */
export const mainButtonText = (state: {
  running: boolean;
  hasStamps: boolean;
  reviewOpen: boolean;
  saved: boolean;
  colleagues: number;
}): string => s().mainButtonText(state.running, state.hasStamps, state.reviewOpen, state.saved, state.colleagues);
