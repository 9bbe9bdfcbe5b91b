// Time arithmetic, hour texts, rounding and pause rules (core/timecalc).
import { coreArea } from './loader';
import { toLocal } from './dates';
/** Allowed steps for `rounding_minutes` / `pause_rounding_minutes`. Filled by loadCore(). */
export const ROUNDING_OPTIONS = [];
/** Settings choices of the automatic pause (threshold in minutes, pause minutes). Filled by loadCore(). */
export const AUTO_PAUSE_AFTER_OPTIONS = [];
export const AUTO_PAUSE_MINUTES_OPTIONS = [];
export const DEFAULT_AUTO_PAUSE_RULE = { enabled: true, afterMinutes: 0, pauseMinutes: 0 };
export let DEFAULT_ROUNDING_MINUTES = 0;
export let DEFAULT_PAUSE_ROUNDING_MINUTES = 0;
const core = coreArea((m) => {
    const c = m.timecalcConstants();
    ROUNDING_OPTIONS.splice(0, ROUNDING_OPTIONS.length, ...c.ROUNDING_OPTIONS);
    AUTO_PAUSE_AFTER_OPTIONS.splice(0, AUTO_PAUSE_AFTER_OPTIONS.length, ...c.AUTO_PAUSE_AFTER_OPTIONS);
    AUTO_PAUSE_MINUTES_OPTIONS.splice(0, AUTO_PAUSE_MINUTES_OPTIONS.length, ...c.AUTO_PAUSE_MINUTES_OPTIONS);
    Object.assign(DEFAULT_AUTO_PAUSE_RULE, c.DEFAULT_AUTO_PAUSE_RULE);
    DEFAULT_ROUNDING_MINUTES = c.DEFAULT_ROUNDING_MINUTES;
    DEFAULT_PAUSE_ROUNDING_MINUTES = c.DEFAULT_PAUSE_ROUNDING_MINUTES;
});
/** Tolerant net minutes of all totals; pause as number or form text. */
export function calcNetMinutes(start, end, pause) {
    return core().calcNetMinutes(start ?? '', end ?? '', pause);
}
/** Strict net minutes (validated clock times, pause with decimal comma). */
export function calcNetMinutesStrict(start, end, pause) {
    return core().calcNetMinutesStrict(start ?? '', end ?? '', pause == null ? '' : String(pause));
}
/** Net minutes as the payroll export reads them ("7" is 07:00, missing pause 0). */
export function calcNetMinutesPayroll(start, end, pause) {
    return core().calcNetMinutesPayroll(start ?? '', end ?? '', pause ?? null);
}
export function parseClockTime(text) {
    return core().parseClockTime(text ?? '');
}
export function parseMins(text) {
    return core().parseMins(text ?? '');
}
export function formatHours(minutes) {
    return core().formatHours(minutes);
}
/** "±0:00h", "+7:30h", "-8h" */
export function formatBalance(minutes) {
    return core().formatBalance(minutes);
}
/** "+1:30h" / "−1:30h" (U+2212) */
export function formatOvertimeEstimate(minutes) {
    return core().formatOvertimeEstimate(minutes);
}
/** 450 -> "7,50"; decimals 1 for chart labels ("7,5"). */
export function formatDecimalHours(minutes, decimals = 2) {
    return core().formatDecimalHours(minutes, decimals);
}
/** "7h 05min" */
export function formatDuration(minutes) {
    return core().formatDuration(minutes);
}
export function roundToInterval(date, step = 15) {
    return core().roundToInterval(toLocal(date), step);
}
export function formatRounded(date, step = 15) {
    return core().formatRounded(toLocal(date), step);
}
/** Stamped pause (ms) -> minutes rounded to the pause step. */
export function roundStampedPause(pauseMs, step = 5) {
    return core().roundStampedPause(pauseMs, step);
}
function plain(stamps) {
    return stamps.map((s) => ({
        startTime: typeof s.startTime === 'string' ? s.startTime : '',
        roundedFrom: typeof s.roundedFrom === 'string' ? s.roundedFrom : '',
        roundedTo: typeof s.roundedTo === 'string' ? s.roundedTo : '',
        pauseMin: typeof s.pauseMin === 'number' ? s.pauseMin : 0,
    }));
}
/** The stamps sorted by start, each `pauseMin` replaced by the gap to the next stamp. */
export function calculatePauses(stamps) {
    return core()
        .calculatePauses(plain(stamps))
        .map((r) => ({ ...stamps[r.index], pauseMin: r.pauseMin }));
}
/** Tops up the last stamp's pause to the rule's break when the worked time reaches the threshold. */
export function applyAutoPause(stamps, rule) {
    const r = core().applyAutoPause(plain(stamps), rule);
    return {
        stamps: r.stamps.map((s) => ({ ...stamps[s.index], pauseMin: s.pauseMin })),
        autoApplied: r.autoApplied,
        autoMinutes: r.autoMinutes,
    };
}
/** "30 min Pause automatisch abgezogen (ab 6h Arbeitszeit)" */
export function autoPauseText(autoMinutes, afterMinutes) {
    return core().autoPauseText(autoMinutes, afterMinutes);
}
/** Stored rule text -> rule (default when missing or unreadable). */
export function parseAutoPauseRule(stored) {
    return core().parseAutoPauseRule(typeof stored === 'string' ? stored : null);
}
export function autoPauseRuleToJson(rule) {
    return core().autoPauseRuleToJson(rule);
}
