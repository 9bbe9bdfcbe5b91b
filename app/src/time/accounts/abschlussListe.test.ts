import { describe, expect, it } from 'vitest';
import { abschlussZeilen, monatText, verschiebeMonat, type Abschluss } from './abschlussListe';
import type { Mitglied } from '../absences/useMitglieder';

const person = (id: string, role: string): Mitglied => ({ id, name: id, role, daily_hours: null, work_days: null, balance_start_date: null }) as Mitglied;
const abschluss = (user_id: string, year: number, month: number) => ({ id: `${user_id}-${month}`, user_id, year, month }) as Abschluss;

describe('month closing list', () => {
  it('moves across years', () => {
    expect([verschiebeMonat(2026, 1, -1), verschiebeMonat(2026, 12, 1), verschiebeMonat(2026, 5, 0)]).toEqual([
      { jahr: 2025, monat: 12 }, { jahr: 2027, monat: 1 }, { jahr: 2026, monat: 5 },
    ]);
    expect(monatText(2026, 3)).toBe('März 2026');
  });

  it('lists every member but admins, each with the closure of that month only', () => {
    const leute = [person('chef', 'admin'), person('polier', 'polier'), person('anna', 'member')];
    const zeilen = abschlussZeilen(leute, [abschluss('anna', 2026, 3), abschluss('polier', 2026, 4), abschluss('anna', 2025, 3)], 2026, 3);
    expect(zeilen.map((z) => [z.person.id, z.abschluss?.id ?? null])).toEqual([['polier', null], ['anna', 'anna-3']]);
  });
});
