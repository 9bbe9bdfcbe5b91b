// Dates, weeks, months, quarters and German date texts (core/calendar).
import { coreArea } from './loader';
import { dateOrText, fromLocal, toLocal } from './dates';
/** Filled by loadCore(); weekday index 0 = Sunday. */
export const WEEKDAY_NAMES_DE = [];
export const WEEKDAY_SHORT_DE = [];
export const MONTH_NAMES_DE = [];
const core = coreArea((m) => {
    const c = m.calendarConstants();
    WEEKDAY_NAMES_DE.splice(0, WEEKDAY_NAMES_DE.length, ...c.WEEKDAY_NAMES_DE);
    WEEKDAY_SHORT_DE.splice(0, WEEKDAY_SHORT_DE.length, ...c.WEEKDAY_SHORT_DE);
    MONTH_NAMES_DE.splice(0, MONTH_NAMES_DE.length, ...c.MONTH_NAMES_DE);
});
/** "YYYY-MM-DD" of the local date. */
export function toDateStr(date) {
    return core().toDateStr(toLocal(date));
}
/** "05.01.2026"; a "YYYY-MM-DD" text is read as that calendar date, other texts as a point in time. */
export function formatDateDE(date) {
    return core().formatDateDE(dateOrText(date));
}
/** "05.01." */
export function formatDateShort(date) {
    return core().formatDateShort(toLocal(date));
}
/** "Mo", "Di", ... "So" */
export function weekdayShort(date) {
    return core().weekdayShort(toLocal(date));
}
/** "Montag, 5. Januar 2026" */
export function formatDateLongDE(date) {
    return core().formatDateLongDE(toLocal(date));
}
/** "Januar 2026" */
export function formatMonthYearDE(date) {
    return core().formatMonthYearDE(toLocal(date));
}
export function getISOWeek(date) {
    return core().getISOWeek(toLocal(date));
}
/** ISO week-numbering year (year of the week's Thursday). */
export function getISOWeekYear(date) {
    return core().getISOWeekYear(toLocal(date));
}
export function startOfDay(date) {
    return fromLocal(core().startOfDay(toLocal(date)));
}
export function endOfDay(date) {
    return fromLocal(core().endOfDay(toLocal(date)));
}
export function startOfWeek(date) {
    return fromLocal(core().startOfWeek(toLocal(date)));
}
export function endOfWeek(date) {
    return fromLocal(core().endOfWeek(toLocal(date)));
}
export function startOfMonth(date) {
    return fromLocal(core().startOfMonth(toLocal(date)));
}
export function endOfMonth(date) {
    return fromLocal(core().endOfMonth(toLocal(date)));
}
export function getQuarter(date) {
    return core().getQuarter(toLocal(date));
}
export function startOfQuarter(date) {
    return fromLocal(core().startOfQuarter(toLocal(date)));
}
export function endOfQuarter(date) {
    return fromLocal(core().endOfQuarter(toLocal(date)));
}
/** kind "day" | "week" | anything else = month; with German label. */
export function getDateRange(kind, date) {
    const r = core().getDateRange(kind, toLocal(date));
    return { start: fromLocal(r.start), end: fromLocal(r.end), label: r.label };
}
export function addDays(date, days) {
    return fromLocal(core().addDays(toLocal(date), days));
}
/** "YYYY-MM-DD" -> local midnight of that date, or null. */
export function parseDateStr(text) {
    const t = core().parseDateStr(text ?? '');
    return t ? fromLocal(t) : null;
}
/** ISO 8601 instant -> milliseconds since the epoch, or null when unreadable. */
export function parseIsoInstantMs(text) {
    return core().parseIsoInstantMs(text ?? '');
}
