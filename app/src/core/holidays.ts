// Public holidays per federal state, work-day sets and working days (core/holidays).
import { coreArea } from './loader';
import { dateOrText, type LocalDateTime } from './dates';

export interface Bundesland {
  code: string;
  name: string;
}

/** A public holiday; `date` is the local calendar date "YYYY-MM-DD". */
export interface Holiday {
  date: string;
  name: string;
}

/** Weekday numbers, 0 = Sunday … 6 = Saturday. */
export type WorkDays = number[];

type DateArg = LocalDateTime | string;

/** The raw exports of core/wasm/holidays_bindings.cpp. */
interface HolidaysCore {
  holidaysConstants(): { BUNDESLAENDER: Bundesland[]; DEFAULT_WORK_DAYS: number[] };
  getHolidaysForYear(year: number, state: string): Holiday[];
  getHolidaysForRange(start: DateArg, end: DateArg, state: string): Holiday[];
  findHolidayIndex(date: DateArg, dates: string[]): number;
  isWeekendDay(date: DateArg, workDays: readonly number[]): boolean;
  getWorkingDays(start: DateArg, end: DateArg, state: string, workDays: readonly number[]): number;
  workDaysOf(person: readonly number[], organization: readonly number[]): number[];
  toggleWorkDay(days: readonly number[], day: number): number[];
}

/** Filled by loadCore(), in the order of the settings list. */
export const BUNDESLAENDER: Bundesland[] = [];
export const DEFAULT_WORK_DAYS: WorkDays = [];

const core = coreArea<HolidaysCore>((m) => {
  const c = m.holidaysConstants();
  BUNDESLAENDER.splice(0, BUNDESLAENDER.length, ...c.BUNDESLAENDER);
  DEFAULT_WORK_DAYS.splice(0, DEFAULT_WORK_DAYS.length, ...c.DEFAULT_WORK_DAYS);
});

type Days = readonly number[] | null | undefined;
const days = (set: Days) => (Array.isArray(set) ? set : []);

/** The nine nationwide holidays, plus the state's own when a code is given. */
export function getHolidaysForYear(year: number, state?: string | null): Holiday[] {
  return core().getHolidaysForYear(year, state ?? '');
}

/** The holidays of every calendar year from the start's year to the end's year. */
export function getHolidaysForRange(start: Date | string, end: Date | string, state?: string | null): Holiday[] {
  return core().getHolidaysForRange(dateOrText(start), dateOrText(end), state ?? '');
}

/** The holiday of the list on the date's calendar day, or null. */
export function isHoliday<H extends Holiday>(date: Date | string, holidays: readonly H[]): H | null {
  const i = core().findHolidayIndex(
    dateOrText(date),
    holidays.map((h) => h.date),
  );
  return i >= 0 ? (holidays[i] ?? null) : null;
}

/** True when the weekday is not in the set (none or empty: Monday to Friday). */
export function isWeekendDay(date: Date | string, workDays?: Days): boolean {
  return core().isWeekendDay(dateOrText(date), days(workDays));
}

/** Days from the start to the end (calendar days, both included) in the set and no holiday of the state. */
export function getWorkingDays(start: Date | string, end: Date | string, state?: string | null, workDays?: Days): number {
  return core().getWorkingDays(dateOrText(start), dateOrText(end), state ?? '', days(workDays));
}

/** The person's set when not empty, else the organisation's, else Monday to Friday; sorted. */
export function workDaysOf(person?: Days, organization?: Days): WorkDays {
  return core().workDaysOf(days(person), days(organization));
}

/** Adds or removes a weekday; the last remaining day stays. */
export function toggleWorkDay(workDays: Days, day: number): WorkDays {
  return core().toggleWorkDay(days(workDays), day);
}
