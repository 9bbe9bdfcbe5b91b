// Time arithmetic, hour texts, rounding and pause rules (core/timecalc).
import { coreArea } from './loader';
import { toLocal, type LocalDateTime } from './dates';

export interface ClockTime {
  hour: number;
  minute: number;
}

export interface AutoPauseRule {
  enabled: boolean;
  afterMinutes: number;
  pauseMinutes: number;
}

/** The stamp fields the pause rules read; other fields pass through untouched. */
export interface StampLike {
  startTime: string;
  roundedFrom: string;
  roundedTo?: string | null;
  pauseMin?: number;
}

interface RawStampResult {
  index: number;
  pauseMin: number;
}

/** The raw exports of core/wasm/timecalc_bindings.cpp. */
interface TimecalcCore {
  timecalcConstants(): {
    ROUNDING_OPTIONS: number[];
    DEFAULT_ROUNDING_MINUTES: number;
    DEFAULT_PAUSE_ROUNDING_MINUTES: number;
    DEFAULT_AUTO_PAUSE_RULE: AutoPauseRule;
    AUTO_PAUSE_AFTER_OPTIONS: number[];
    AUTO_PAUSE_MINUTES_OPTIONS: number[];
  };
  calcNetMinutes(start: string, end: string, pause: unknown): number;
  calcNetMinutesStrict(start: string, end: string, pause: string): number;
  calcNetMinutesPayroll(start: string, end: string, pause: unknown): number;
  parseClockTime(text: string): ClockTime | null;
  parseMins(text: string): number;
  formatClockTime(t: ClockTime): string;
  formatHours(minutes: number): string;
  formatBalance(minutes: number): string;
  formatOvertimeEstimate(minutes: number): string;
  formatDecimalHours(minutes: number, decimals: number): string;
  formatDuration(minutes: number): string;
  roundToInterval(t: LocalDateTime, step: number): ClockTime;
  formatRounded(t: LocalDateTime, step: number): string;
  roundStampedPause(ms: number, step: number): number;
  calculatePauses(stamps: StampLike[]): RawStampResult[];
  applyAutoPause(
    stamps: StampLike[],
    rule: AutoPauseRule,
  ): { stamps: RawStampResult[]; autoApplied: boolean; autoMinutes: number };
  autoPauseText(autoMinutes: number, afterMinutes: number): string;
  parseAutoPauseRule(stored: string | null): AutoPauseRule;
  autoPauseRuleToJson(rule: AutoPauseRule): string;
}

/** Allowed steps for `rounding_minutes` / `pause_rounding_minutes`. Filled by loadCore(). */
export const ROUNDING_OPTIONS: number[] = [];
/** Settings choices of the automatic pause (threshold in minutes, pause minutes). Filled by loadCore(). */
export const AUTO_PAUSE_AFTER_OPTIONS: number[] = [];
export const AUTO_PAUSE_MINUTES_OPTIONS: number[] = [];
export const DEFAULT_AUTO_PAUSE_RULE: AutoPauseRule = { enabled: true, afterMinutes: 0, pauseMinutes: 0 };
export let DEFAULT_ROUNDING_MINUTES = 0;
export let DEFAULT_PAUSE_ROUNDING_MINUTES = 0;

const core = coreArea<TimecalcCore>((m) => {
  const c = m.timecalcConstants();
  ROUNDING_OPTIONS.splice(0, ROUNDING_OPTIONS.length, ...c.ROUNDING_OPTIONS);
  AUTO_PAUSE_AFTER_OPTIONS.splice(0, AUTO_PAUSE_AFTER_OPTIONS.length, ...c.AUTO_PAUSE_AFTER_OPTIONS);
  AUTO_PAUSE_MINUTES_OPTIONS.splice(0, AUTO_PAUSE_MINUTES_OPTIONS.length, ...c.AUTO_PAUSE_MINUTES_OPTIONS);
  Object.assign(DEFAULT_AUTO_PAUSE_RULE, c.DEFAULT_AUTO_PAUSE_RULE);
  DEFAULT_ROUNDING_MINUTES = c.DEFAULT_ROUNDING_MINUTES;
  DEFAULT_PAUSE_ROUNDING_MINUTES = c.DEFAULT_PAUSE_ROUNDING_MINUTES;
});

/** Tolerant net minutes of all totals; pause as number or form text. */
export function calcNetMinutes(start: string, end: string, pause: number | string | null | undefined): number {
  return core().calcNetMinutes(start ?? '', end ?? '', pause);
}

/** Strict net minutes (validated clock times, pause with decimal comma). */
export function calcNetMinutesStrict(start: string, end: string, pause: string | number | null | undefined): number {
  return core().calcNetMinutesStrict(start ?? '', end ?? '', pause == null ? '' : String(pause));
}

/** Net minutes as the payroll export reads them ("7" is 07:00, missing pause 0). */
export function calcNetMinutesPayroll(
  start: string | null | undefined,
  end: string | null | undefined,
  pause?: number | null,
): number {
  return core().calcNetMinutesPayroll(start ?? '', end ?? '', pause ?? null);
}

export function parseClockTime(text: string | null | undefined): ClockTime | null {
  return core().parseClockTime(text ?? '');
}

export function parseMins(text: string | null | undefined): number {
  return core().parseMins(text ?? '');
}

export function formatHours(minutes: number): string {
  return core().formatHours(minutes);
}

/** "±0:00h", "+7:30h", "-8h" */
export function formatBalance(minutes: number): string {
  return core().formatBalance(minutes);
}

/** "+1:30h" / "−1:30h" (U+2212) */
export function formatOvertimeEstimate(minutes: number): string {
  return core().formatOvertimeEstimate(minutes);
}

/** 450 -> "7,50"; decimals 1 for chart labels ("7,5"). */
export function formatDecimalHours(minutes: number, decimals = 2): string {
  return core().formatDecimalHours(minutes, decimals);
}

/** "7h 05min" */
export function formatDuration(minutes: number): string {
  return core().formatDuration(minutes);
}

export function roundToInterval(date: Date, step = 15): ClockTime {
  return core().roundToInterval(toLocal(date), step);
}

export function formatRounded(date: Date, step = 15): string {
  return core().formatRounded(toLocal(date), step);
}

/** Stamped pause (ms) -> minutes rounded to the pause step. */
export function roundStampedPause(pauseMs: number, step = 5): number {
  return core().roundStampedPause(pauseMs, step);
}

function plain<T extends StampLike>(stamps: readonly T[]): StampLike[] {
  return stamps.map((s) => ({
    startTime: typeof s.startTime === 'string' ? s.startTime : '',
    roundedFrom: typeof s.roundedFrom === 'string' ? s.roundedFrom : '',
    roundedTo: typeof s.roundedTo === 'string' ? s.roundedTo : '',
    pauseMin: typeof s.pauseMin === 'number' ? s.pauseMin : 0,
  }));
}

/** The stamps sorted by start, each `pauseMin` replaced by the gap to the next stamp. */
export function calculatePauses<T extends StampLike>(stamps: readonly T[]): T[] {
  return core()
    .calculatePauses(plain(stamps))
    .map((r) => ({ ...stamps[r.index], pauseMin: r.pauseMin }));
}

export interface AutoPauseResult<T> {
  stamps: T[];
  autoApplied: boolean;
  autoMinutes: number;
}

/** Tops up the last stamp's pause to the rule's break when the worked time reaches the threshold. */
export function applyAutoPause<T extends StampLike>(stamps: readonly T[], rule: AutoPauseRule): AutoPauseResult<T> {
  const r = core().applyAutoPause(plain(stamps), rule);
  return {
    stamps: r.stamps.map((s) => ({ ...stamps[s.index], pauseMin: s.pauseMin })),
    autoApplied: r.autoApplied,
    autoMinutes: r.autoMinutes,
  };
}

/** "30 min Pause automatisch abgezogen (ab 6h Arbeitszeit)" */
export function autoPauseText(autoMinutes: number, afterMinutes: number): string {
  return core().autoPauseText(autoMinutes, afterMinutes);
}

/** Stored rule text -> rule (default when missing or unreadable). */
export function parseAutoPauseRule(stored: string | null | undefined): AutoPauseRule {
  return core().parseAutoPauseRule(typeof stored === 'string' ? stored : null);
}

export function autoPauseRuleToJson(rule: AutoPauseRule): string {
  return core().autoPauseRuleToJson(rule);
}
