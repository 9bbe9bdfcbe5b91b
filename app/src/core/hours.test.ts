// Runs the native hours table (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import * as hours from './hours';
import { loadCore } from './loader';

type Row = [string, string, string?, string?];
interface Table {
  projektVorschlag: { name: string; text: string; projects: [string, string][]; threshold?: number; match: [string, number] | null }[];
  levenshtein: [string, string, number][];
  naechsteZeiten: [string, string, string, number, string, string, number][];
  hinweise: [string, string, string, string[]][];
  eintragFehler: [string, string, number, string | null][];
  luecken: { entries: Row[]; text: string | null }[];
  duplikat: { entries: Row[]; live: Row[]; text: string | null }[];
  tagessumme: [number, string | null][];
  aenderungen: { name: string; before: Partial<hours.EintragFelder>; after: Partial<hours.EintragFelder>; old: string; new: string }[];
  aenderungBasis: hours.EintragFelder;
  trendStufe: [number, number, number, string | null][];
  budgetProzent: [number, number, number][];
  ueberstunden: [number, number, number][];
  budgetText: [string, number, string][];
  ueberstundenText: [string, number, string][];
  kolonne: { name: string; from: string; to: string; pause: string; users: string[]; overrides: Record<string, { from?: string; to?: string; pause?: string }>; perPerson: number; total: number; line: string }[];
}
const table: Table = JSON.parse(readFileSync(new URL('../../../core/tests/cases/hours_cases.json', import.meta.url), 'utf8'));
const form = (rows: Row[]): hours.FormEintrag[] => rows.map(([from, to, pause = '', site = '']) => ({ from, to, pause, site }));

beforeAll(async () => {
  await loadCore();
});

describe('project proposals', () => {
  it.each(table.projektVorschlag.map((c) => [c.name, c] as const))('%s', (_n, c) => {
    const match = hours.findBestProjectMatch(c.text, c.projects.map(([id, name]) => ({ id, name })), c.threshold);
    if (!c.match) return expect(match).toBeNull();
    expect(match?.projectId).toBe(c.match[0]);
    expect(match?.score).toBeCloseTo(c.match[1], 9);
  });
  it.each(table.levenshtein)('levenshtein(%s, %s) = %i', (a, b, d) => expect(hours.levenshtein(a, b)).toBe(d));
});

describe('form rules', () => {
  it.each(table.naechsteZeiten)('next after %s', (top, start, end, pause, from, to, pauseMin) =>
    expect(hours.naechsteZeiten(top, start, end, pause)).toEqual({ from, to, pauseMin }));
  it.each(table.hinweise)('hints %s–%s pause %s', (from, to, pause, hints) => expect(hours.eintragHinweise(from, to, pause)).toEqual(hints));
  it.each(table.eintragFehler)('refusal %s–%s pause %i', (from, to, pause, error) => expect(hours.eintragFehler(from, to, pause)).toBe(error));
  it('gaps, duplicates and the day total', () => {
    for (const c of table.luecken) expect(hours.lueckenText(form(c.entries))).toBe(c.text);
    for (const c of table.duplikat) expect(hours.duplikatText(form(c.entries), form(c.live))).toBe(c.text);
    for (const [minutes, text] of table.tagessumme) expect(hours.tagessummeWarnung(minutes)).toBe(text);
  });
});

describe('change-log fields', () => {
  it.each(table.aenderungen.map((c) => [c.name, c] as const))('%s', (_n, c) => {
    const diff = hours.aenderungsFelder({ ...table.aenderungBasis, ...c.before }, { ...table.aenderungBasis, ...c.after });
    if (c.old === '{}') return expect(diff).toBeNull();
    expect(diff).toEqual({ oldValues: JSON.parse(c.old), newValues: JSON.parse(c.new) });
  });
});

describe('trend warnings', () => {
  it('levels, percentages, overtime and texts', () => {
    for (const [v, w, a, level] of table.trendStufe) expect(hours.trendStufe(v, w, a)).toBe(level);
    for (const [cost, budget, pct] of table.budgetProzent) expect(hours.budgetProzent(cost, budget)).toBe(pct);
    for (const [actual, target, h] of table.ueberstunden) expect(hours.ueberstunden(actual, target)).toBe(h);
    for (const [p, pct, text] of table.budgetText) expect(hours.budgetText(p, pct)).toBe(text);
    for (const [n, h, text] of table.ueberstundenText) expect(hours.ueberstundenText(n, h)).toBe(text);
  });
});

describe('crew summary', () => {
  it.each(table.kolonne.map((c) => [c.name, c] as const))('%s', (_n, c) => {
    const overrides = Object.fromEntries(Object.entries(c.overrides).map(([id, o]) => [id, { from: o.from, to: o.to, pauseMin: o.pause }]));
    const s = hours.calculateSummary(c.from, c.to, c.pause, c.users, overrides);
    expect([s.perPersonMin, s.totalMin, s.zeile]).toEqual([c.perPerson, c.total, c.line]);
  });
});
