// Runs the native hour-account case table (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from './loader';
import * as ta from './timeaccount';

type Json = any; // case tables are heterogeneous by design
const table: Record<string, Json> = JSON.parse(
  readFileSync(new URL('../../../core/tests/cases/timeaccount_cases.json', import.meta.url), 'utf8'),
);
const entries = (c: Json) => table.fixtures[c.entries];
const org = (o: Json) => ({ bundesland: 'BY', ...(o ?? {}) });
const pick = (got: Record<string, unknown>, want: Record<string, unknown>) =>
  Object.fromEntries(Object.keys(want).map((k) => [k, got[k]]));

const byArgs: Record<string, (a: Json[]) => unknown> = {
  kontoStartFuer: (a) => ta.kontoStartFuer(a[0], a[1], a[2]),
  stichtagFuer: (a) => ta.stichtagFuer(a[0], a[1]),
  formatKontoDatum: (a) => [ta.formatKontoDatum(a[0]), ta.formatKontoDatumKurz(a[0])],
  kontoText: (a) => [ta.kontoText(a[0]), ta.differenzText(a[0])],
  fmtDelta: (a) => ta.fmtDelta(a[0], a[1]),
  korrekturWert: (a) => ta.korrekturWert(a[0], a[1]),
  korrekturSummen: (a) => ta.korrekturSummen(a[0]),
  berechneSollMinuten: (a) => ta.berechneSollMinuten(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]),
  aenderungsZeilen: (a) => {
    const side = (v: Json) => ({ ...v, pauseMin: v.pause === undefined ? undefined : Number(v.pause) });
    return ta.aenderungsZeilen(side(a[0]), side(a[1]));
  },
  resetFehler: (a) => ta.resetFehler(a[0], a[1]),
  resetBestaetigt: (a) => ta.resetBestaetigt(a[0]),
  resetErgebnisText: (a) => ta.resetErgebnisText(Object.fromEntries(a[0])),
  resetAnzahlen: (a) => ta.resetAnzahlen(Object.fromEntries(a[0])),
  undoErgebnisText: (a) => ta.undoErgebnisText(Object.fromEntries(a[0]), Object.fromEntries(a[1])),
};

const byCase: Record<string, (c: Json) => unknown> = {
  goKonto: (c) => ta.goKonto(entries(c), c.absences, org(c.org), c.person, c.orgCutoff, c.personCutoff, c.today),
  periodenZahlen: (c) =>
    ta.periodenZahlen(entries(c), c.absences, c.from, c.to, c.start, c.workDays, 'BY', c.daily, c.today),
  teamKontoZeile: (c) =>
    ta.teamKontoZeile(entries(c), [], c.from, c.to, org(null), c.person, null, c.personCutoff, c.today),
  berechneKennzahlen: (c) =>
    ta.berechneKennzahlen(entries(c), c.absences, c.korrekturen, org(c.org), c.person, c.orgCutoff, c.personCutoff, c.today),
  ueberstundenSchaetzung: (c) =>
    ta.ueberstundenSchaetzung(entries(c), [], c.year, org(null), c.person, c.cutoff, c.correction, c.today),
  monatsbericht: (c) => {
    const r = ta.monatsbericht(entries(c), c.absences, c.year, c.month, org(null), c.person, c.orgCutoff,
      c.personCutoff, c.earliestEver, c.today);
    return {
      ...r,
      prozent: r.vollstaendig.prozent,
      baustellen: r.baustellen.map((s) => [s.site, s.minutes]),
      abwesenheiten: r.abwesenheiten.map((t) => [t.type, t.days]),
    };
  },
};

beforeAll(async () => {
  await loadCore();
});

describe('hour-account case table (WASM)', () => {
  it('covers every group of the table', () => {
    const covered = new Set([...Object.keys(byArgs), ...Object.keys(byCase), 'fixtures', 'vollstaendigkeit']);
    expect(Object.keys(table).filter((k) => !k.startsWith('_') && !covered.has(k))).toEqual([]);
  });

  for (const [name, run] of Object.entries(byArgs)) {
    it(name, () => {
      for (const [i, k] of (table[name] as Json[]).entries())
        expect(run(k.args), `${name} case ${i}: ${k.name ?? JSON.stringify(k.args)}`).toEqual(k.expect);
    });
  }

  for (const [name, run] of Object.entries(byCase)) {
    it(name, () => {
      for (const [i, k] of (table[name] as Json[]).entries()) {
        const got = run(k) as Record<string, unknown>;
        const want = typeof k.expect === 'object' ? k.expect : undefined;
        expect(want ? pick(got, want) : got, `${name} case ${i}: ${k.name ?? ''}`).toEqual(k.expect);
      }
    });
  }

  it('vollstaendigkeit', () => {
    const g = table.vollstaendigkeit;
    for (const k of g.cases) {
      const v = ta.vollstaendigkeit(k.regel, entries(k), k.withAbsences ? g.absences : [], k.from, k.to, [1, 2, 3, 4, 5],
        'BY', k.today);
      expect({ erfasst: v.erfasst, soll: v.soll, prozent: v.prozent, fehlt: v.fehltText }, k.name).toEqual(k.expect);
    }
  });

  it('fills the reset scopes on load', () => {
    expect(ta.RESET_UMFAENGE.map((u) => u.key)).toEqual(['hours', 'absences', 'balances', 'status']);
  });
});
