import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/loader';
import { jahresMonat, lesePeriode, monateIn, periode, verschiebePeriode, type PeriodeWahl } from './periode';

beforeAll(async () => {
  await loadCore();
});

const wahl = (range: PeriodeWahl['range'], anker: string, customFrom = '', customTo = ''): PeriodeWahl =>
  ({ range, anker, customFrom, customTo });

describe('Go overview range', () => {
  it.each([
    [wahl('woche', '2026-03-11'), '2026-03-09', '2026-03-15'],
    [wahl('monat', '2026-02-11'), '2026-02-01', '2026-02-28'],
    [wahl('quartal', '2026-05-20'), '2026-04-01', '2026-06-30'],
    [wahl('jahr', '2026-05-20'), '2026-01-01', '2026-12-31'],
    [wahl('benutzerdefiniert', '2026-05-20', '2026-03-10', '2026-03-01'), '2026-03-01', '2026-03-10'],
  ])('%o spans %s to %s', (w, von, bis) => {
    expect(periode(w)).toMatchObject({ von, bis });
  });

  it('labels a quarter and a custom range', () => {
    expect(periode(wahl('quartal', '2026-11-02')).label).toBe('Q4 2026');
    expect(periode(wahl('benutzerdefiniert', '', '2026-03-01', '2026-03-10')).label).toBe('01.03.2026 – 10.03.2026');
  });

  it.each([
    // a month step keeps the day where the month has it; across the year end
    [wahl('monat', '2026-01-31'), 1, '2026-02-01', '2026-02-28'],
    [wahl('quartal', '2026-01-15'), -1, '2025-10-01', '2025-12-31'],
    [wahl('woche', '2026-12-30'), 1, '2027-01-04', '2027-01-10'],
    [wahl('jahr', '2024-02-29'), 1, '2025-01-01', '2025-12-31'],
    // a custom range moves by its own length (10 days)
    [wahl('benutzerdefiniert', '', '2026-03-01', '2026-03-10'), 1, '2026-03-11', '2026-03-20'],
    [wahl('benutzerdefiniert', '', '2026-03-01', '2026-03-10'), -1, '2026-02-19', '2026-02-28'],
  ])('%o moved by %i spans %s to %s', (w, schritt, von, bis) => {
    expect(periode(verschiebePeriode(w, schritt as 1 | -1))).toMatchObject({ von, bis });
  });

  it('reads the remembered choice and falls back on unreadable parts', () => {
    expect(lesePeriode('{"range":"quartal","customFrom":"2026-01-05","customTo":"2026-01-09"}', '2026-03-11'))
      .toEqual(wahl('quartal', '2026-03-11', '2026-01-05', '2026-01-09'));
    expect(lesePeriode('{"range":"tag","customFrom":"gestern"}', '2026-03-11')).toEqual(wahl('monat', '2026-03-11', '2026-03-01', '2026-03-11'));
    expect(lesePeriode('kaputt', '2026-03-11').range).toBe('monat');
  });

  it('cuts the months of a range to it', () => {
    expect(monateIn({ von: '2026-01-20', bis: '2026-03-05', label: '' }).map((m) => [m.monat, m.von, m.bis])).toEqual([
      [1, '2026-01-20', '2026-01-31'],
      [2, '2026-02-01', '2026-02-28'],
      [3, '2026-03-01', '2026-03-05'],
    ]);
  });
});

describe('a month line of the year view', () => {
  const e = (user_id: string, date: string, from_time = '07:00', to_time = '16:00', pause_min = 60) =>
    ({ user_id, date, from_time, to_time, pause_min });
  const maerz = { jahr: 2026, monat: 3, von: '2026-03-01', bis: '2026-03-31' };
  // Mo 2.3. twice by anna, once by ben; Sa 7.3. by anna; Mo 16.3. is after today
  const eintraege = [e('anna', '2026-03-02'), e('anna', '2026-03-02', '16:00', '18:00', 0), e('ben', '2026-03-02'),
    e('anna', '2026-03-07'), e('anna', '2026-03-16'), e('anna', '2026-02-27')];

  it('counts Ist up to today, days with entries and working days with entries × the daily target', () => {
    expect(jahresMonat(eintraege, maerz, [1, 2, 3, 4, 5], 480, '2026-03-10')).toEqual({ istMin: 3 * 480 + 120, tage: 2, sollMin: 480 });
  });

  it('counts per person and day without a chosen person, with a part-timer\'s target', () => {
    expect(jahresMonat(eintraege, maerz, [1, 2, 3, 4, 5], 240, '2026-03-10', true)).toEqual({ istMin: 3 * 480 + 120, tage: 3, sollMin: 480 });
  });
});
