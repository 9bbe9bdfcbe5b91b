import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../core/loader';
import { dieseWoche, wochenMinuten } from './wochenstunden';
beforeAll(async () => {
    await loadCore();
});
describe('the week of the start screen', () => {
    test.each([
        ['a Wednesday', new Date(2026, 2, 11, 9, 30), '2026-03-09', '2026-03-15'],
        ['Monday at midnight', new Date(2026, 2, 9, 0, 0), '2026-03-09', '2026-03-15'],
        ['Sunday late evening', new Date(2026, 2, 15, 23, 59), '2026-03-09', '2026-03-15'],
        ['the week that changes to summer time', new Date(2026, 2, 29, 12, 0), '2026-03-23', '2026-03-29'],
        ['across the turn of the year', new Date(2025, 11, 31, 8, 0), '2025-12-29', '2026-01-04'],
    ])('%s', (_n, jetzt, von, bis) => {
        expect(dieseWoche(jetzt)).toEqual({ von, bis });
    });
});
describe('week hours', () => {
    const woche = { von: '2026-03-09', bis: '2026-03-15' };
    const eintrag = (date, from_time = '07:00', to_time = '16:00', pause_min = 30) => ({
        date,
        from_time,
        to_time,
        pause_min,
    });
    test('only entries from Monday to Sunday count; dates before and after are left out', () => {
        const eintraege = [
            eintrag('2026-03-08'), // Sunday before
            eintrag('2026-03-09'), // Monday: 8:30
            eintrag('2026-03-15', '08:00', '10:00', null), // Sunday: 2:00
            eintrag('2026-03-16'), // next Monday, already typed in
            eintrag('2026-04-01'),
        ];
        expect(wochenMinuten(eintraege, woche)).toBe(8 * 60 + 30 + 120);
    });
});
