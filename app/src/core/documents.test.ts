// Runs the native document case table (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { escapeHtml, monatsberichtHtml, zeitpunktText } from './documents';
import { loadCore } from './loader';
import type { Monatsbericht } from './timeaccount';

type Json = any; // case tables are heterogeneous by design
const table: Record<string, Json> = JSON.parse(
  readFileSync(new URL('../../../core/tests/cases/document_cases.json', import.meta.url), 'utf8'),
);

// The case's figures in the shape core's `monatsbericht` hands the app.
const zahlen = (z: Json): Monatsbericht => ({
  ...z,
  tageErfasst: 0,
  vollstaendig: { erfasst: 0, soll: 0, prozent: z.prozent, tage: [], fehlend: [], fehltText: '' },
  baustellen: z.baustellen.map(([site, minutes]: [string, number]) => ({ site, minutes })),
  abwesenheiten: z.abwesenheiten.map(([type, days]: [string, number]) => ({ type, days })),
});

beforeAll(async () => {
  await loadCore();
});

describe('document case table (WASM)', () => {
  it('covers every group of the table', () => {
    const covered = ['escapeHtml', 'zeitpunktText', 'monatsberichtHtml'];
    expect(Object.keys(table).filter((k) => !k.startsWith('_') && !covered.includes(k))).toEqual([]);
  });

  it('escapes and formats like the native build', () => {
    for (const c of table.escapeHtml) expect(escapeHtml(c.args[0])).toBe(c.expect);
    for (const c of table.zeitpunktText) expect(zeitpunktText(c.args[0]), c.args[0]).toBe(c.expect);
  });

  it.each(table.monatsberichtHtml as Json[])('monthly report page: $name', (c: Json) => {
    const html = monatsberichtHtml(c.kopf, zahlen(c.zahlen), c.aenderungen);
    for (const want of c.contains) expect(html).toContain(want);
    for (const absent of c.absent) expect(html).not.toContain(absent);
  });
});
