// Runs the native project hub table (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from './loader';
import * as hub from './projecthub';

type Pair<A, B> = [A, B];
interface ListCase {
  name: string;
  filter?: Partial<hub.HubFilter>;
  isAdmin?: boolean;
  pinnedIds?: string[];
  bedarfIds?: string[];
  ids?: string[];
  counts?: Record<string, number>;
  kanban?: Record<string, string[]>;
  groups?: [string, string, string[]][];
  summary?: string;
  showGeneral?: boolean;
}
interface Table {
  tabs: { name: string; katalog: 'hub' | 'detail'; role: string; superadmin: boolean; polier: string; modules: string; konfig: hub.TabWahl[]; keys: string[] }[];
  liste: { basis: Omit<hub.HubEingabe, 'filter' | 'bedarfIds'>; faelle: ListCase[]; summary: ListCase[] };
  vergleich: [string, string, number][];
  prioritaet: Pair<string[], number>[];
  kanbanZiele: [string, boolean, string[]][];
  bearbeitbar: Pair<string, string[]>[];
  duplikatName: Pair<string, string>[];
  duplikatText: Pair<string, string>[];
  vorlageBeschreibung: Pair<string, string>[];
  vorlageGespeichert: Pair<string, string>[];
  initialen: Pair<string, string>[];
  kontaktAdresse: [string, string, string, string][];
  bulk: [boolean, number, string[], string | null, string | null][];
  flaeche: [string, number | null, string | null][];
  sollStunden: Pair<string, number | null>[];
}
const table: Table = JSON.parse(
  readFileSync(new URL('../../../core/tests/cases/projecthub_cases.json', import.meta.url), 'utf8'),
);

const STANDARD: hub.HubFilter = {
  office: true,
  isAdmin: false,
  status: 'alle',
  search: '',
  tagIds: [],
  folderId: null,
  sortBy: 'aktualisiert',
  groupBy: 'keine',
};
const liste = (c: ListCase) =>
  hub.hubListe({
    ...table.liste.basis,
    pinnedIds: c.pinnedIds ?? table.liste.basis.pinnedIds,
    bedarfIds: c.bedarfIds ?? [],
    filter: { ...STANDARD, ...c.filter, ...(c.isAdmin !== undefined ? { isAdmin: c.isAdmin } : {}) },
  });

beforeAll(async () => {
  await loadCore();
});

describe('tabs', () => {
  it.each(table.tabs.map((c) => [c.name, c] as const))('%s', (_n, c) => {
    const org = { polier_permissions: c.polier || null, enabled_modules: c.modules || null };
    const keys = hub.hubTabs(c.katalog as 'hub', { role: c.role, is_superadmin: c.superadmin }, org, c.konfig).map((t) => t.key);
    expect(keys).toEqual(c.keys);
  });
});

describe('hub list', () => {
  it.each(table.liste.faelle.map((c) => [c.name, c] as const))('%s', (_n, c) => {
    const l = liste(c);
    expect(l.ids).toEqual(c.ids);
    if (c.counts) expect(l.statusCounts).toEqual(c.counts);
    if (c.kanban) expect(Object.fromEntries(l.kanban.map((k) => [k.status, k.ids]))).toEqual(c.kanban);
    expect(l.groups.map((g) => [g.key, g.label, g.ids])).toEqual(c.groups ?? []);
    if (c.summary !== undefined) expect(l.summary).toBe(c.summary);
    if (c.showGeneral !== undefined) expect(l.showGeneral).toBe(c.showGeneral);
  });

  it.each(table.liste.summary.map((c) => [c.name, c] as const))('summary: %s', (_n, c) => {
    expect(liste(c).summary).toBe(c.summary);
  });
});

describe('rules and texts', () => {
  it('German order, priority ranks and status targets', () => {
    for (const [a, b, r] of table.vergleich) {
      expect(hub.vergleicheDeutsch(a, b)).toBe(r);
      expect(hub.vergleicheDeutsch(b, a)).toBe(-r || 0);
    }
    for (const [names, r] of table.prioritaet) expect(hub.prioritaetsRang(names)).toBe(r);
    for (const [status, admin, ziele] of table.kanbanZiele) expect(hub.kanbanZiele(status, admin)).toEqual(ziele);
    for (const [status, erlaubt] of table.bearbeitbar) expect(hub.bearbeitbareStatus(status)).toEqual(erlaubt);
  });

  it('dialog texts', () => {
    const einfach: [keyof Table, (n: string) => string][] = [
      ['duplikatName', hub.duplikatName],
      ['duplikatText', hub.duplikatText],
      ['vorlageBeschreibung', hub.vorlageBeschreibung],
      ['vorlageGespeichert', hub.vorlageGespeichertText],
      ['initialen', hub.initialen],
    ];
    for (const [group, fn] of einfach)
      for (const [input, out] of table[group] as Pair<string, string>[]) expect(fn(input), group).toBe(out);
    for (const [s, plz, ort, out] of table.kontaktAdresse) expect(hub.kontaktAdresse(s, plz, ort)).toBe(out);
    for (const [folder, total, failures, title, text] of table.bulk)
      expect(hub.bulkErgebnis(folder, total, failures)).toEqual(title === null ? null : { title, text });
    for (const [text, value, error] of table.flaeche) expect(hub.flaecheLesen(text)).toEqual({ value, error });
    for (const [text, value] of table.sollStunden) expect(hub.sollStundenLesen(text)).toBe(value);
  });
});
