// Runs the native trash table (core/tests/cases/trash_cases.json) against the WASM build,
// and the screen's filter chips built on it.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { filterChips } from '../frame/trash/ansicht';
import { loadCore } from './loader';
import * as trash from './trash';

type Row = Record<string, string>;
interface TrashTable {
  daysRemaining: { name: string; hours: number; days: number }[];
  types: [string, string, string, string][];
  owner: [string, string][];
  seesAll: [string, boolean][];
  names: { name: string; type: string; row: Row; person: string; text: string }[];
  subtitles: [string, Row, string][];
  cut: [string, string][];
  rowTexts: { deletedOn: [string, string][]; daysLeft: [number, string, boolean][]; count: [number, string][] };
  questions: { kind: string; type: string; name: string; title: string; message: string; cancel: string; confirm: string }[];
}
const t = JSON.parse(readFileSync(new URL('../../../core/tests/cases/trash_cases.json', import.meta.url), 'utf8')) as TrashTable;

// "YYYY-MM-DD HH:MM" as a local Date.
function lokal(text: string): Date {
  const [y, mo, d, h, mi] = text.split(/[- :]/).map(Number);
  return new Date(y, mo - 1, d, h, mi);
}

beforeAll(async () => {
  await loadCore();
});

describe('trash rules through the WASM core', () => {
  it.each(t.daysRemaining.map((c) => [c.name, c] as const))('days remaining: %s', (_name, c) => {
    const now = new Date('2026-07-01T12:00:00Z');
    expect(trash.trashDaysRemaining(new Date(now.getTime() - c.hours * 3_600_000).toISOString(), now)).toBe(c.days);
  });

  it.each(t.names.map((c) => [c.name, c] as const))('name: %s', (_name, c) => {
    expect(trash.trashItemName(c.type, c.row, c.person)).toBe(c.text);
  });

  it('types, owners, visibility, subtitles, cuts and row texts', () => {
    for (const [type, label, icon, group] of t.types)
      expect([trash.trashTypeLabel(type), trash.trashTypeIcon(type), trash.getTrashFilter(type)]).toEqual([label, icon, group]);
    for (const [type, column] of t.owner) expect(trash.trashOwnerColumn(type)).toBe(column);
    for (const [role, all] of t.seesAll) expect(trash.trashSeesAll(role)).toBe(all);
    for (const [type, row, text] of t.subtitles) expect(trash.trashItemSubtitle(type, row)).toBe(text);
    for (const [name, text] of t.cut) expect(trash.cutName(name)).toBe(text);
    for (const [when, text] of t.rowTexts.deletedOn) expect(trash.deletedOnText(lokal(when).toISOString())).toBe(text);
    for (const [days, text, urgent] of t.rowTexts.daysLeft)
      expect([trash.daysLeftText(days), trash.daysLeftUrgent(days)]).toEqual([text, urgent]);
    for (const [n, text] of t.rowTexts.count) expect(trash.entryCountText(n)).toBe(text);
    expect(trash.TRASH_TYPES).toHaveLength(23);
  });

  it('questions', () => {
    for (const c of t.questions) {
      const q = c.kind === 'restore' ? trash.restoreQuestion(c.type, c.name)
        : c.kind === 'delete' ? trash.deleteQuestion(c.name) : trash.emptyQuestion();
      expect(q).toEqual({ title: c.title, message: c.message, cancel: c.cancel, confirm: c.confirm });
    }
  });

  it('filter chips: "Alle" always, other groups only with items, in order', () => {
    const items = [{ type: 'time_entry' }, { type: 'project' }, { type: 'hint' }, { type: 'protocol' }];
    expect(filterChips(items).map((c) => `${c.label} (${c.count})`)).toEqual([
      'Alle (4)', 'Projekte (1)', 'Stunden (1)', 'Sonstiges (2)',
    ]);
    expect(filterChips([]).map((c) => c.key)).toEqual(['alle']);
  });
});
