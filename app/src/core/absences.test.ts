// Runs the native holiday and absence case table (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import * as absences from './absences';
import * as csv from './csv';
import * as holidays from './holidays';
import { loadCore } from './loader';

type Json = any; // case tables are heterogeneous by design
const table: Record<string, Json> = JSON.parse(
  readFileSync(new URL('../../../core/tests/cases/absence_cases.json', import.meta.url), 'utf8'),
);

// "YYYY-MM-DD" stays text (the wrappers read it as a calendar date); with a time it becomes a local Date.
function day(text: string | null): Date | string | null {
  if (text === null || text.length === 10) return text;
  const [d, t] = text.split(' ');
  const [y, mo, da] = d!.split('-').map(Number);
  const [h, mi] = t!.split(':').map(Number);
  return new Date(y!, mo! - 1, da!, h, mi);
}
const localDate = (text: string) => {
  const d = day(text);
  return typeof d === 'string' ? new Date(`${d}T00:00:00`) : d!;
};
const holidayText = (h: holidays.Holiday) => `${h.date} ${h.name}`;

// A history side of the table as row fields: a name found among the members or not, a local time as ISO text.
function vermerk(v: { von?: string; am?: string }, members: absences.MemberName[], key: string) {
  let id: string | null = null;
  if (v.von !== undefined) {
    id = v.von === '' ? `unknown-${key}` : `m-${key}`;
    if (v.von !== '') members.push({ id, name: v.von });
  }
  return { id, at: v.am ? localDate(v.am).toISOString() : null };
}

const runners: Record<string, (a: Json[]) => unknown> = {
  getHolidaysForYear: (a) => holidays.getHolidaysForYear(a[0], a[1]).map(holidayText),
  bussUndBettag: (a) => holidays.getHolidaysForYear(a[0], 'SN').find((h) => h.name === 'Buß- und Bettag')?.date,
  getHolidaysForRange: (a) => {
    const list = holidays.getHolidaysForRange(day(a[0])!, day(a[1])!, a[2]).map(holidayText);
    return { count: list.length, first: list[0] ?? null, last: list.at(-1) ?? null };
  },
  isHoliday: (a) => {
    const date = day(a[0])!;
    return holidays.isHoliday(date, holidays.getHolidaysForYear(localDate(a[0]).getFullYear(), a[1]))?.name ?? null;
  },
  isWeekendDay: (a) => holidays.isWeekendDay(day(a[0])!, a[1]),
  getWorkingDays: (a) => holidays.getWorkingDays(day(a[0])!, day(a[1])!, a[2], a[3]),
  workDaysOf: (a) => holidays.workDaysOf(a[0], a[1]),
  toggleWorkDay: (a) => holidays.toggleWorkDay(a[0], a[1]),
  parseCsvNumber: (a) => csv.parseCsvNumber(a[0]),
  hoursFromInput: (a) => absences.hoursFromInput(a[0]),
  typeOrSonstiges: (a) => absences.typeOrSonstiges(a[0]),
  approvalStatusForRole: (a) => absences.approvalStatusForRole(a[0]),
  absenceDaysInPeriod: (a) => absences.absenceDaysInPeriod(a[0], day(a[1])!, day(a[2])!, a[3], a[4]),
  absenceSizeText: (a) => absences.absenceSizeText(a[0], a[1], a[2]),
  zeitraumText: (a) => absences.zeitraumText(a[0], a[1]),
  antragPushText: (a) => absences.antragPushText(a[0], a[1], a[2], a[3]),
  antragGesendetText: (a) => absences.antragGesendetText(a[0], a[1], a[2], a[3]),
  eingetragenText: (a) => absences.eingetragenText(a[0], a[1], a[2], a[3]),
  entscheidung: (a) => [absences.entscheidungTitel(a[1]), absences.entscheidungPushText(a[0], a[1], a[2], a[3], a[4])],
  verlaufZeilen: (a) => {
    const members: absences.MemberName[] = [];
    const erstellt = vermerk(a[1], members, 'c');
    const entschieden = vermerk(a[2], members, 'd');
    const row = {
      approval_status: a[0],
      approval_note: a[3],
      created_by: erstellt.id,
      created_at: erstellt.at,
      decided_by: entschieden.id,
      decided_at: entschieden.at,
    };
    return { label: absences.approvalLabel(a[0]), lines: absences.verlaufZeilen(row, members) };
  },
};

beforeAll(async () => {
  await loadCore();
});

describe('holiday and absence case table (WASM)', () => {
  it('covers every group of the table', () => {
    const covered = new Set([...Object.keys(runners), 'easterSunday', 'counters']);
    expect(Object.keys(table).filter((k) => !k.startsWith('_') && !covered.has(k))).toEqual([]);
  });

  for (const [name, run] of Object.entries(runners)) {
    it(name, () => {
      for (const [i, k] of (table[name] as Json[]).entries()) {
        expect(run(k.args), `${name} case ${i}: ${JSON.stringify(k.args)}`).toEqual(k.expect);
      }
    });
  }

  it('easterSunday: the Easter-based holidays sit around it', () => {
    for (const k of table.easterSunday as Json[]) {
      const monday = holidays.getHolidaysForYear(k.args[0]).find((h) => h.name === 'Ostermontag')!;
      const easter = localDate(monday.date);
      easter.setDate(easter.getDate() - 1);
      expect(localDate(k.expect).getTime(), String(k.args[0])).toBe(easter.getTime());
    }
  });

  it('counters', () => {
    const g = table.counters;
    for (const k of g.abwesenheitsKonto) {
      expect(absences.abwesenheitsKonto(g.absences, k.year, k.org, k.stichtag, localDate(k.today)), k.name).toEqual(k.expect);
    }
    for (const k of g.abwesenheitsUebersicht) {
      const got = absences.abwesenheitsUebersicht(g.absences, k.year, k.org, k.person, k.stichtag, {
        vacation: k.urlaubKorrektur,
        sick: k.krankKorrektur,
      });
      expect(got, k.name).toEqual(k.expect);
    }
    for (const k of g.resturlaub) {
      expect(absences.resturlaub(g.absences, k.org, k.person, k.kontoStart, k.urlaubKorrektur, localDate(k.today)), k.name).toEqual(
        k.expect,
      );
    }
  });
});

describe('wrappers', () => {
  it('fill the constants on load', () => {
    expect(holidays.BUNDESLAENDER).toHaveLength(16);
    expect(holidays.BUNDESLAENDER[0]).toEqual({ code: 'BW', name: 'Baden-Württemberg' });
    expect(holidays.BUNDESLAENDER.at(-1)).toEqual({ code: 'TH', name: 'Thüringen' });
    expect(holidays.DEFAULT_WORK_DAYS).toEqual([1, 2, 3, 4, 5]);
    expect(absences.ABSENCE_TYPES).toEqual(['Urlaub', 'Krank', 'Überstunden', 'SKUG', 'Sonstiges', 'Berufsschule', 'ÜBA']);
    expect(absences.ABWESEND).toBe('Abwesend');
    expect(absences.ABSENCE_TEXTE.MONAT_ABGESCHLOSSEN).toBe('Monat abgeschlossen');
  });

  it('read Dates, numbers and missing values', () => {
    // A JS number is read as its text: 1.234 has three decimals and so reads as thousands.
    expect([1.5, 1.234, 1250, undefined].map(csv.parseCsvNumber)).toEqual([1.5, 1234, 1250, null]);
    expect(holidays.getWorkingDays(new Date(2025, 9, 1, 18), new Date(2025, 9, 7), 'NW', null)).toBe(4);
    expect(holidays.getWorkingDays('2025-10-01', 'gestern', 'NW')).toBe(0);
    expect(holidays.isWeekendDay(new Date(Number.NaN))).toBe(false);
    expect(holidays.isHoliday(new Date(2025, 11, 26, 23, 59), holidays.getHolidaysForYear(2025))?.name).toBe('2. Weihnachtstag');
    expect(absences.abwesenheitsKonto([], 2025, null, null, new Date(2025, 5, 1)).frei).toBe(30);
    expect(absences.isApproved({ approval_status: null })).toBe(true);
    expect(absences.isApproved({ approval_status: 'abgelehnt' })).toBe(false);
  });
});
