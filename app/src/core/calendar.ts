// Dates, weeks, months, quarters and German date texts (core/calendar).
import { coreArea } from './loader';
import { dateOrText, fromLocal, toLocal, type LocalDateTime } from './dates';

/** The raw exports of core/wasm/calendar_bindings.cpp. */
interface CalendarCore {
  calendarConstants(): { WEEKDAY_NAMES_DE: string[]; WEEKDAY_SHORT_DE: string[]; MONTH_NAMES_DE: string[] };
  toDateStr(t: LocalDateTime): string;
  formatDateDE(d: LocalDateTime | string): string;
  formatDateShort(t: LocalDateTime): string;
  weekdayShort(t: LocalDateTime): string;
  formatDateLongDE(t: LocalDateTime): string;
  formatMonthYearDE(t: LocalDateTime): string;
  getISOWeek(t: LocalDateTime): number;
  getISOWeekYear(t: LocalDateTime): number;
  startOfDay(t: LocalDateTime): LocalDateTime;
  endOfDay(t: LocalDateTime): LocalDateTime;
  startOfWeek(t: LocalDateTime): LocalDateTime;
  endOfWeek(t: LocalDateTime): LocalDateTime;
  startOfMonth(t: LocalDateTime): LocalDateTime;
  endOfMonth(t: LocalDateTime): LocalDateTime;
  getQuarter(t: LocalDateTime): number;
  startOfQuarter(t: LocalDateTime): LocalDateTime;
  endOfQuarter(t: LocalDateTime): LocalDateTime;
  getDateRange(kind: string, t: LocalDateTime): { start: LocalDateTime; end: LocalDateTime; label: string };
  addDays(t: LocalDateTime, days: number): LocalDateTime;
  parseDateStr(text: string): LocalDateTime | null;
  parseIsoInstantMs(text: string): number | null;
}

/** Filled by loadCore(); weekday index 0 = Sunday. */
export const WEEKDAY_NAMES_DE: string[] = [];
export const WEEKDAY_SHORT_DE: string[] = [];
export const MONTH_NAMES_DE: string[] = [];

const core = coreArea<CalendarCore>((m) => {
  const c = m.calendarConstants();
  WEEKDAY_NAMES_DE.splice(0, WEEKDAY_NAMES_DE.length, ...c.WEEKDAY_NAMES_DE);
  WEEKDAY_SHORT_DE.splice(0, WEEKDAY_SHORT_DE.length, ...c.WEEKDAY_SHORT_DE);
  MONTH_NAMES_DE.splice(0, MONTH_NAMES_DE.length, ...c.MONTH_NAMES_DE);
});

export type DateRangeKind = 'day' | 'week' | 'month' | string;

export interface DateRange {
  start: Date;
  end: Date;
  label: string;
}

/** "YYYY-MM-DD" of the local date. */
export function toDateStr(date: Date): string {
  return core().toDateStr(toLocal(date));
}

/** "05.01.2026"; a "YYYY-MM-DD" text is read as that calendar date, other texts as a point in time. */
export function formatDateDE(date: Date | string): string {
  return core().formatDateDE(dateOrText(date));
}

/** "05.01." */
export function formatDateShort(date: Date): string {
  return core().formatDateShort(toLocal(date));
}

/** "Mo", "Di", ... "So" */
export function weekdayShort(date: Date): string {
  return core().weekdayShort(toLocal(date));
}

/** "Montag, 5. Januar 2026" */
export function formatDateLongDE(date: Date): string {
  return core().formatDateLongDE(toLocal(date));
}

/** "Januar 2026" */
export function formatMonthYearDE(date: Date): string {
  return core().formatMonthYearDE(toLocal(date));
}

export function getISOWeek(date: Date): number {
  return core().getISOWeek(toLocal(date));
}

/** ISO week-numbering year (year of the week's Thursday). */
export function getISOWeekYear(date: Date): number {
  return core().getISOWeekYear(toLocal(date));
}

export function startOfDay(date: Date): Date {
  return fromLocal(core().startOfDay(toLocal(date)));
}

export function endOfDay(date: Date): Date {
  return fromLocal(core().endOfDay(toLocal(date)));
}

export function startOfWeek(date: Date): Date {
  return fromLocal(core().startOfWeek(toLocal(date)));
}

export function endOfWeek(date: Date): Date {
  return fromLocal(core().endOfWeek(toLocal(date)));
}

export function startOfMonth(date: Date): Date {
  return fromLocal(core().startOfMonth(toLocal(date)));
}

export function endOfMonth(date: Date): Date {
  return fromLocal(core().endOfMonth(toLocal(date)));
}

export function getQuarter(date: Date): number {
  return core().getQuarter(toLocal(date));
}

export function startOfQuarter(date: Date): Date {
  return fromLocal(core().startOfQuarter(toLocal(date)));
}

export function endOfQuarter(date: Date): Date {
  return fromLocal(core().endOfQuarter(toLocal(date)));
}

/** kind "day" | "week" | anything else = month; with German label. */
export function getDateRange(kind: DateRangeKind, date: Date): DateRange {
  const r = core().getDateRange(kind, toLocal(date));
  return { start: fromLocal(r.start), end: fromLocal(r.end), label: r.label };
}

export function addDays(date: Date, days: number): Date {
  return fromLocal(core().addDays(toLocal(date), days));
}

/** "YYYY-MM-DD" -> local midnight of that date, or null. */
export function parseDateStr(text: string | null | undefined): Date | null {
  const t = core().parseDateStr(text ?? '');
  return t ? fromLocal(t) : null;
}

/** ISO 8601 instant -> milliseconds since the epoch, or null when unreadable. */
export function parseIsoInstantMs(text: string | null | undefined): number | null {
  return core().parseIsoInstantMs(text ?? '');
}
