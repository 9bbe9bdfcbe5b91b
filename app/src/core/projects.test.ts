// Runs the native project table (core/tests/cases) against the WASM build, with items as JS objects.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from './loader';
import * as projects from './projects';

type Item = { id: string } & Record<string, unknown>;
type Pair<A, B> = [A, B];
interface Table {
  diffBasis: Record<projects.ListKind, Item>;
  diffFelder: { kind: projects.ListKind; field: string; before?: unknown; after?: unknown; changed: boolean }[];
  diffListen: { name: string; kind: projects.ListKind; previous: Item[] | null; next: Item[] | null; upsert: string[]; remove: string[] }[];
  ids: { uuid: Pair<string, boolean>[]; itemId: [number, string, string][] };
  status: { status: string; label: string; listLabel: string; bg: string; text: string; rank: number }[];
  phasen: [string, string, string][];
  kategorien: Pair<string, string>[];
  statuswechsel: { role: string; superadmin: boolean; rights: string[]; from: string; to: string; system: boolean; error: string | null }[];
  anlage: { role: string; superadmin: boolean; rights: string[]; status: string; error: string | null }[];
  projektName: Pair<string, string | null>[];
  formatBytes: Pair<number, string>[];
  vorlageTitel: Pair<string, string>[];
  vorlageText: Pair<[number, number, number, number], string>[];
  vorlageFehler: Pair<string[], string | null>[];
  holzMass: [number | null, number | null, string][];
  holzMenge: [number, number, string][];
  holzSummen: { name: string; items: { baumart: string; stueckzahl: number; festmeter: number }[]; sums: projects.HolzSumme[] }[];
}
const table: Table = JSON.parse(
  readFileSync(new URL('../../../core/tests/cases/project_cases.json', import.meta.url), 'utf8'),
);

// `item` with `field` set, or without it when the case leaves the value out.
function withField(item: Item, field: string, c: object, side: 'before' | 'after'): Item {
  const { [field]: _dropped, ...rest } = item;
  return side in c ? ({ ...rest, [field]: (c as Record<string, unknown>)[side] } as Item) : (rest as Item);
}
const rights = (keys: string[]) => Object.fromEntries(keys.map((k) => [k, true]));

beforeAll(async () => {
  await loadCore();
});

describe('child-list differences', () => {
  it.each(table.diffFelder.map((c) => [`${c.kind}.${c.field} ${JSON.stringify(c)}`, c] as const))('%s', (_n, c) => {
    const base = table.diffBasis[c.kind];
    const diff = projects.berechneDiff(c.kind, [withField(base, c.field, c, 'before')], [withField(base, c.field, c, 'after')]);
    expect(diff.upsert).toHaveLength(c.changed ? 1 : 0);
    expect(diff.remove).toEqual([]);
  });

  it.each(table.diffListen.map((c) => [c.name, c] as const))('%s', (_n, c) => {
    // A null next stands for a caller passing no list at all.
    const diff = projects.berechneDiff(c.kind, c.previous, c.next as Item[]);
    expect(diff.upsert.map((i) => i.id)).toEqual(c.upsert);
    for (const item of diff.upsert) expect(c.next).toContain(item);
    expect(diff.remove).toEqual(c.remove);
  });

  it('a field set to undefined counts as absent, and an unknown list is refused', () => {
    const previous: Item[] = [{ id: table.diffBasis.material.id, title: 'Kies', location: 'benötigt' }];
    expect(projects.berechneDiff('material', previous, [{ ...previous[0], location: undefined }]).upsert).toEqual([]);
    expect(() => projects.berechneDiff('hints' as projects.ListKind, [], [])).toThrow();
  });
});

describe('ids, labels, ranks and colours', () => {
  it('tells uuids from temporary ids and builds item ids', () => {
    for (const [text, uuid] of table.ids.uuid) expect(projects.isUuid(text), text).toBe(uuid);
    for (const [ms, random, id] of table.ids.itemId) expect(projects.generateItemId(ms, random)).toBe(id);
    expect(projects.generateItemId()).toMatch(/^t_\d{13}_[0-9a-z]{6}$/);
  });

  it.each(table.status.map((c) => [c.status, c] as const))('status "%s"', (s, c) => {
    expect(projects.statusLabel(s)).toBe(c.label);
    expect(projects.statusListLabel(s)).toBe(c.listLabel);
    expect(projects.statusColors(s)).toEqual({ bg: c.bg, text: c.text });
    expect(projects.statusRank(s)).toBe(c.rank);
  });

  it('phases, categories and the constant tables', () => {
    for (const [phase, label, color] of table.phasen) {
      expect(projects.phaseLabel(phase)).toBe(label);
      expect(projects.phaseColor(phase)).toBe(color);
    }
    for (const [name, color] of table.kategorien) expect(projects.getCategoryColor(name)).toBe(color);
    expect(projects.getDefaultCategories().map((r) => [r.name, r.color, r.position])).toEqual(
      projects.TEMPLATE_CATEGORIES.map((n, i) => [n, projects.CATEGORY_COLORS[n], i]),
    );
    expect(projects.STATUS_LABELS.abgeschlossen).toBe('Abgeschlossen');
    expect(projects.STATUS_COLORS.entwurf).toEqual({ bg: '#fef3c7', text: '#92400e' });
    expect(projects.PHASES.map((p) => p.key)).toEqual(table.phasen.slice(0, 7).map((p) => p[0]));
    expect([projects.TAG_COLORS[0], projects.MATERIAL_UNITS[3], projects.CATEGORY_COLOR_PALETTE.length]).toEqual(['#e53e3e', 'm³', 8]);
    expect([projects.BAUMARTEN.length, projects.SORTEN.length, projects.GUETEKLASSEN.length]).toEqual([13, 6, 6]);
  });
});

describe('status rule', () => {
  const wechsel = (c: Table['statuswechsel'][number]) =>
    `${c.role} ${c.rights.join('+')} ${c.from} -> ${c.to}${c.system ? ' (Allgemein)' : ''}`;
  it.each(table.statuswechsel.map((c) => [wechsel(c), c] as const))('%s', (_n, c) => {
    const user = { role: c.role, is_superadmin: c.superadmin };
    expect(projects.statusWechselFehler(user, rights(c.rights), c.from, c.to, c.system)).toBe(c.error);
  });

  it('creation and the project name', () => {
    for (const c of table.anlage) {
      const user = { role: c.role, is_superadmin: c.superadmin };
      expect(projects.anlageFehler(user, rights(c.rights), c.status), `${c.role} ${c.status}`).toBe(c.error);
    }
    for (const [name, error] of table.projektName) expect(projects.projektNameFehler(name)).toBe(error);
  });
});

describe('sizes, template texts and the wood list', () => {
  it('sizes and template texts', () => {
    for (const [bytes, text] of table.formatBytes) expect(projects.formatBytes(bytes)).toBe(text);
    for (const [name, text] of table.vorlageTitel) expect(projects.vorlageAnwendenTitel(name)).toBe(text);
    for (const [[todos, material, notes, milestones], text] of table.vorlageText) {
      const list = (n: number) => Array.from({ length: n }, () => ({}));
      const template = { todos: list(todos), material: list(material), notes: list(notes), milestones: list(milestones) };
      expect(projects.vorlageAnwendenText(template)).toBe(text);
    }
    for (const [failed, text] of table.vorlageFehler) expect(projects.vorlageTeilweiseFehler(failed)).toBe(text);
  });

  it('line texts and sums per species', () => {
    for (const [staerke, laenge, text] of table.holzMass) expect(projects.holzMassText(staerke, laenge)).toBe(text);
    for (const [stueck, fm, text] of table.holzMenge) expect(projects.holzMengeText(stueck, fm)).toBe(text);
    for (const c of table.holzSummen) expect(projects.holzSummen(c.items), c.name).toEqual(c.sums);
    // Missing pieces count as 1, a missing volume as 0.
    expect(projects.holzMengeText(null, undefined)).toBe('1 Stk · 0 Fm');
    expect(projects.holzSummen([{ baumart: 'Esche' }, { baumart: 'Esche', festmeter: 2 }])).toEqual([
      { baumart: 'Esche', festmeter: 2, stueckzahl: 2 },
    ]);
  });
});
