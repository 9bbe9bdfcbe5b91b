// Our holiday lists (WASM) date by date against an independent package.
import { getHolidays, type HolidayType } from 'feiertagejs';
import { beforeAll, describe, expect, it } from 'vitest';
import { BUNDESLAENDER, getHolidaysForYear, getWorkingDays } from './holidays';
import { loadCore } from './loader';

const NAMES: Record<HolidayType, string> = {
  NEUJAHRSTAG: 'Neujahr',
  HEILIGEDREIKOENIGE: 'Hl. Drei Könige',
  KARFREITAG: 'Karfreitag',
  OSTERSONNTAG: 'Ostersonntag',
  OSTERMONTAG: 'Ostermontag',
  TAG_DER_ARBEIT: 'Tag der Arbeit',
  CHRISTIHIMMELFAHRT: 'Christi Himmelfahrt',
  MARIAHIMMELFAHRT: 'Mariä Himmelfahrt',
  PFINGSTSONNTAG: 'Pfingstsonntag',
  PFINGSTMONTAG: 'Pfingstmontag',
  FRONLEICHNAM: 'Fronleichnam',
  DEUTSCHEEINHEIT: 'Tag der Dt. Einheit',
  REFORMATIONSTAG: 'Reformationstag',
  ALLERHEILIGEN: 'Allerheiligen',
  BUBETAG: 'Buß- und Bettag',
  ERSTERWEIHNACHTSFEIERTAG: '1. Weihnachtstag',
  ZWEITERWEIHNACHTSFEIERTAG: '2. Weihnachtstag',
  WELTKINDERTAG: 'Weltkindertag',
  WELTFRAUENTAG: 'Frauentag',
  AUGSBURGER_FRIEDENSFEST: 'Augsburger Friedensfest',
};

// Deliberate differences:
// - Brandenburg also lists Easter Sunday and Whit Sunday there; ours leaves out both Sundays
//   (never working days with the default set).
// - Fronleichnam in Sachsen and Thüringen is a holiday only in some municipalities, which the
//   package leaves out; ours counts it for the whole state.
const ONLY_THEIRS: Partial<Record<string, string[]>> = { BB: ['Ostersonntag', 'Pfingstsonntag'] };
const ONLY_OURS: Partial<Record<string, string[]>> = { SN: ['Fronleichnam'], TH: ['Fronleichnam'] };

beforeAll(async () => {
  await loadCore();
});

function theirs(code: string, year: number): string[] {
  const list = getHolidays(year, code as Parameters<typeof getHolidays>[1])
    .map((h) => `${h.dateString} ${NAMES[h.name]}`)
    .filter((h) => !ONLY_THEIRS[code]?.some((name) => h.endsWith(` ${name}`)));
  // The day ours adds is taken from a state where the package has it for everyone.
  for (const name of ONLY_OURS[code] ?? []) {
    const elsewhere = getHolidays(year, 'BY').find((h) => NAMES[h.name] === name)!;
    list.push(`${elsewhere.dateString} ${name}`);
  }
  return list.sort();
}

// Monday to Friday of the year, less the listed days.
function weekdaysWithout(year: number, list: string[]): number {
  const off = new Set(list.map((h) => h.slice(0, 10)));
  let n = 0;
  for (const d = new Date(year, 0, 1); d.getFullYear() === year; d.setDate(d.getDate() + 1)) {
    const text = `${year}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    if (d.getDay() >= 1 && d.getDay() <= 5 && !off.has(text)) n++;
  }
  return n;
}

describe('holidays against an independent package', () => {
  it('all 16 states 2024–2030 and the Buß- und Bettag years of Sachsen, date by date', () => {
    const codes = BUNDESLAENDER.map((b) => b.code);
    expect(codes).toHaveLength(16);
    const cases: Array<[string, number]> = [];
    for (let year = 2024; year <= 2030; year++) for (const code of codes) cases.push([code, year]);
    for (const year of [2022, 2023, 2033]) cases.push(['SN', year]);
    for (const [code, year] of cases) {
      const ours = getHolidaysForYear(year, code).map((h) => `${h.date} ${h.name}`);
      const want = theirs(code, year);
      expect(ours.slice().sort(), `${code} ${year}`).toEqual(want);
      expect(getWorkingDays(`${year}-01-01`, `${year}-12-31`, code), `${code} ${year} working days`).toBe(
        weekdaysWithout(year, want),
      );
    }
  });
});
