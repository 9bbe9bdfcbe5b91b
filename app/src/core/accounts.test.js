// Runs the native password case table (core/tests/cases) against the WASM build,
// and the grace period from stored instants across a daylight-saving change.
process.env.TZ = 'Europe/Berlin';
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import * as accounts from './accounts';
import * as dates from './dates';
import { loadCore } from './loader';
const table = JSON.parse(readFileSync(new URL('../../../core/tests/cases/password_cases.json', import.meta.url), 'utf8'));
function local(text) {
    const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2})(?::(\d{2})\.(\d{3}))?$/.exec(text);
    if (!m)
        throw new Error(`bad date in case table: ${text}`);
    const [year, month, day, hour, minute, second, millisecond] = m.slice(1).map((v) => Number(v ?? 0));
    return { year, month, day, hour, minute, second, millisecond };
}
function cases(name) {
    const g = table[name];
    if (!Array.isArray(g) || g.length === 0)
        throw new Error(`no case group ${name}`);
    return g;
}
beforeAll(async () => {
    await loadCore();
});
describe('password case table through WASM', () => {
    it('pruefePasswort', () => {
        for (const { args, expect: e } of cases('pruefePasswort')) {
            const r = accounts.pruefePasswort(args[0]);
            expect([r.fehlertext ?? '', ...r.anforderungen.map((a) => a.erfuellt)], args[0]).toEqual(e);
            expect(r.anforderungen.map((a) => a.id)).toEqual(['laenge', 'klein', 'gross', 'ziffer']);
        }
    });
    it('passwortFrist, its text and urgency', () => {
        for (const { args, expect: e } of cases('passwortFrist')) {
            const f = frist(args[0], args[1]);
            expect([f.schwach, f.tageUebrig, f.abgelaufen, f.termin, accounts.passwortFristText(f), accounts.passwortFristDringend(f)], args[1]).toEqual(e);
        }
    });
    it('rule count line, way names, code cleaning', () => {
        for (const { args, expect: e } of cases('passwortRegelStand'))
            expect(accounts.passwortRegelStand(args[0])).toBe(e);
        for (const { args, expect: e } of cases('mfaWegName'))
            expect(accounts.mfaWegName(args[0], args[1])).toBe(e);
        for (const { args, expect: e } of cases('zweiFaktorText'))
            expect(accounts.zweiFaktorText(args[0])).toBe(e);
        for (const { args, expect: e } of cases('nurZiffern'))
            expect(accounts.nurZiffern(args[0], args[1])).toBe(e);
        for (const { args, expect: e } of cases('bereinigeWiederherstellungscode'))
            expect(accounts.bereinigeWiederherstellungscode(args[0])).toBe(e);
    });
});
// The table's local times, as instants of this zone, through the app's wrapper.
function frist(since, now) {
    const iso = since === null ? null : dates.fromLocal(local(since)).toISOString();
    return accounts.passwortFrist(iso, dates.fromLocal(local(now)));
}
describe('passwortFrist from stored instants', () => {
    it('keeps the clock time across the spring change (12:00 CET -> 12:00 CEST)', () => {
        expect(new Date('2026-03-10T11:00:00Z').getHours()).toBe(12); // the zone took effect
        const since = '2026-03-10T11:00:00+00:00';
        // 30 × 24 hours would end at 13:00 CEST; the deadline is 12:00 local.
        const um = (iso) => accounts.passwortFrist(since, new Date(iso));
        expect(um('2026-04-09T09:30:00Z')).toMatchObject({ abgelaufen: false, tageUebrig: 1, termin: '09.04.2026' });
        expect(um('2026-04-09T10:00:00Z').abgelaufen).toBe(true);
        expect(um('2026-04-09T10:30:00Z').abgelaufen).toBe(true);
    });
    it('keeps the clock time across the autumn change', () => {
        const since = '2026-10-10T10:00:00Z'; // 12:00 CEST
        expect(accounts.passwortFrist(since, new Date('2026-11-09T10:59:00Z')).abgelaufen).toBe(false); // 11:59 CET
        expect(accounts.passwortFrist(since, new Date('2026-11-09T11:00:00Z')).abgelaufen).toBe(true);
        expect(accounts.passwortFrist(since, new Date('2026-11-09T11:00:00Z')).termin).toBe('09.11.2026');
    });
    it('treats a missing or unreadable mark as not weak', () => {
        for (const since of [null, undefined, '', 'gestern', '2026-13-45T00:00:00Z']) {
            expect(accounts.passwortFrist(since, new Date('2026-04-09T10:00:00Z'))).toEqual({
                schwach: false,
                tageUebrig: 0,
                abgelaufen: false,
                termin: '',
            });
        }
    });
});
