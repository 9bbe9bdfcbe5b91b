// Runs the native case table (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import * as calendar from './calendar';
import * as closures from './closures';
import * as format from './format';
import { loadCore } from './loader';
import * as money from './money';
import * as timecalc from './timecalc';
const table = JSON.parse(readFileSync(new URL('../../../core/tests/cases/time_cases.json', import.meta.url), 'utf8'));
// "YYYY-MM-DD[ HH:MM[:SS.mmm]]" as local time
function date(text) {
    const m = /^(\d{4})-(\d{2})-(\d{2})(?: (\d{2}):(\d{2})(?::(\d{2})\.(\d{3}))?)?$/.exec(text);
    if (!m)
        throw new Error(`bad date in case table: ${text}`);
    const [y, mo, d, h, mi, s, ms] = m.slice(1).map((v) => Number(v ?? 0));
    return new Date(y, mo - 1, d, h, mi, s, ms);
}
const pad = (n, w = 2) => String(n).padStart(w, '0');
function dateText(d) {
    return (`${pad(d.getFullYear(), 4)}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ` +
        `${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}.${pad(d.getMilliseconds(), 3)}`);
}
function cases(name) {
    const g = table[name];
    if (!Array.isArray(g) || g.length === 0)
        throw new Error(`no case group ${name}`);
    return g;
}
// group name -> how one case is run through the wrappers
const runners = {
    calcNetMinutes: (a) => timecalc.calcNetMinutes(a[0], a[1], a[2]),
    calcNetMinutesStrict: (a) => timecalc.calcNetMinutesStrict(a[0], a[1], a[2]),
    calcNetMinutesPayroll: (a) => timecalc.calcNetMinutesPayroll(a[0], a[1], a[2]),
    parseClockTime: (a) => timecalc.parseClockTime(a[0]),
    parseMins: (a) => timecalc.parseMins(a[0]),
    formatHours: (a) => timecalc.formatHours(a[0]),
    formatBalance: (a) => timecalc.formatBalance(a[0]),
    formatOvertimeEstimate: (a) => timecalc.formatOvertimeEstimate(a[0]),
    formatDecimalHours: (a) => timecalc.formatDecimalHours(a[0], a[1]),
    formatDuration: (a) => timecalc.formatDuration(a[0]),
    formatRounded: (a) => timecalc.formatRounded(date(a[0]), a[1]),
    roundToInterval: (a) => timecalc.roundToInterval(date(a[0]), a[1]),
    roundStampedPause: (a) => timecalc.roundStampedPause(a[0], a[1]),
    autoPauseText: (a) => timecalc.autoPauseText(a[0], a[1]),
    parseAutoPauseRule: (a) => timecalc.parseAutoPauseRule(a[0]),
    toDateStr: (a) => calendar.toDateStr(date(a[0])),
    formatDateDE: (a) => calendar.formatDateDE(date(a[0])),
    formatDateDE_text: (a) => calendar.formatDateDE(a[0]),
    formatDateShort: (a) => calendar.formatDateShort(date(a[0])),
    weekdayShort: (a) => calendar.weekdayShort(date(a[0])),
    isoWeek: (a) => [calendar.getISOWeek(date(a[0])), calendar.getISOWeekYear(date(a[0]))],
    startOfWeek: (a) => dateText(calendar.startOfWeek(date(a[0]))),
    startOfMonth: (a) => dateText(calendar.startOfMonth(date(a[0]))),
    endOfMonth: (a) => dateText(calendar.endOfMonth(date(a[0]))),
    getDateRange: (a) => {
        const r = calendar.getDateRange(a[0], date(a[1]));
        return { start: dateText(r.start), end: dateText(r.end), label: r.label };
    },
    quarter: (a) => ({
        quarter: calendar.getQuarter(date(a[0])),
        start: dateText(calendar.startOfQuarter(date(a[0]))),
        end: dateText(calendar.endOfQuarter(date(a[0]))),
    }),
    closureKey: (a) => closures.closureKey(a[0], a[1], a[2]),
    fmtEUR: (a) => format.fmtEUR(a[0] === 'NaN' ? Number.NaN : a[0]),
    roundCents: (a) => money.roundCents(a[0]),
    fmtDay: (a) => format.fmtDay(date(a[0])),
    fmtDay_text: (a) => format.fmtDay(a[0]),
};
beforeAll(async () => {
    await loadCore();
});
describe('core case table (WASM)', () => {
    it('covers every group of the table', () => {
        const covered = new Set([...Object.keys(runners), 'pauses', 'closures']);
        expect(Object.keys(table).filter((k) => !k.startsWith('_') && !covered.has(k))).toEqual([]);
    });
    for (const [name, run] of Object.entries(runners)) {
        it(name, () => {
            for (const [i, k] of cases(name).entries()) {
                expect(run(k.args), `${name} case ${i}: ${JSON.stringify(k.args)}`).toEqual(k.expect);
            }
        });
    }
    it('pauses: calculatePauses then applyAutoPause', () => {
        for (const k of cases('pauses')) {
            const rule = k.rule ?? timecalc.DEFAULT_AUTO_PAUSE_RULE;
            const stamps = k.stamps;
            const r = timecalc.applyAutoPause(timecalc.calculatePauses(stamps), rule);
            const got = {
                ids: r.stamps.map((s) => s.id),
                pauses: r.stamps.map((s) => s.pauseMin),
                autoApplied: r.autoApplied,
                autoMinutes: r.autoMinutes,
            };
            expect(got, k.name).toEqual(k.expect);
            // the stamps keep every field of their own
            for (const s of r.stamps)
                expect(s).toMatchObject({ ...stamps.find((o) => o.id === s.id), pauseMin: s.pauseMin });
        }
    });
    it('closures: isMonthLocked and findClosure', () => {
        const g = table.closures;
        for (const k of g.isMonthLocked) {
            expect(closures.isMonthLocked(g.fixture, k.args[0], date(k.args[1]), k.args[2]), JSON.stringify(k.args)).toBe(k.expect);
        }
        for (const k of g.findClosure) {
            expect(closures.findClosure(g.fixture, k.args[0], k.args[1], k.args[2])?.id ?? null).toBe(k.expect);
        }
    });
});
describe('wrappers', () => {
    it('fill the constants on load', () => {
        expect(timecalc.ROUNDING_OPTIONS).toEqual([1, 5, 10, 15, 30]);
        expect(timecalc.DEFAULT_AUTO_PAUSE_RULE).toEqual({ enabled: true, afterMinutes: 360, pauseMinutes: 30 });
        expect(timecalc.AUTO_PAUSE_AFTER_OPTIONS).toEqual([240, 300, 360, 420, 480, 540, 600]);
        expect(timecalc.AUTO_PAUSE_MINUTES_OPTIONS).toEqual([15, 30, 45, 60, 75, 90]);
        expect(timecalc.DEFAULT_ROUNDING_MINUTES).toBe(15);
        expect(timecalc.DEFAULT_PAUSE_ROUNDING_MINUTES).toBe(5);
    });
    it('read date texts as calendar dates and other texts as points in time', () => {
        expect(format.fmtDay('2026-01-05')).toBe('05.01.2026');
        const instant = new Date(2026, 0, 5, 23, 30).toISOString();
        expect(calendar.formatDateDE(instant)).toBe('05.01.2026');
        expect(format.fmtDay(null)).toBe('–');
        expect(format.fmtDay(new Date(Number.NaN))).toBe('–');
        expect(closures.isMonthLocked([{ user_id: 'u', year: 2026, month: 5 }], 'u', '2026-05-31', true)).toBe(true);
        expect(calendar.parseDateStr('2026-02-29')).toBeNull();
        expect(dateText(calendar.parseDateStr('2028-02-29'))).toBe('2028-02-29 00:00:00.000');
    });
});
