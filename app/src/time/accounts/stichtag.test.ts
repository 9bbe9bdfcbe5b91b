import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/loader';
import { kontoStartFuer } from '../../core/timeaccount';
import { ausgeblendetText, startText, vorschlag } from './stichtag';

beforeAll(async () => {
  await loadCore();
});

describe('where an account starts', () => {
  // The start is core's; the text names which date won.
  it.each([
    [null, null, '', 'Noch kein Eintrag erfasst — es gibt noch kein Stundenkonto'],
    [null, null, '2026-03-10', 'Kein eigener Stichtag — es zählt ab dem ersten Eintrag am 10.03.2026'],
    [null, '2026-04-01', '2026-03-10', 'Zählt ab 01.04.2026 — persönlicher Stichtag. Erster Eintrag war am 10.03.2026'],
    [null, '2026-04-01', '', 'Zählt ab 01.04.2026 — persönlicher Stichtag'],
    ['2026-05-01', '2026-04-01', '2026-03-10', 'Zählt ab 01.05.2026 — betriebsweiter Konto-Nullpunkt. Erster Eintrag war am 10.03.2026'],
    // a personal cut-off before the first entry has no effect
    [null, '2026-01-01', '2026-03-10', 'Kein eigener Stichtag — es zählt ab dem ersten Eintrag am 10.03.2026'],
  ])('org %s, person %s, first entry %s', (orgCutoff, personCutoff, erster, text) => {
    const start = kontoStartFuer(orgCutoff, personCutoff, erster || null) ?? '';
    expect(startText({ start, orgCutoff, personCutoff, erster })).toBe(text);
  });

  it('counts hidden entries and presets the picker', () => {
    expect([ausgeblendetText(0), ausgeblendetText(1), ausgeblendetText(3)]).toEqual([
      'Es gibt keine Einträge vor diesem Tag.',
      '1 Eintrag davor zählt nicht mehr (bleibt sichtbar).',
      '3 Einträge davor zählen nicht mehr (bleiben sichtbar).',
    ]);
    expect([vorschlag('2026-02-15', '2026-03-11'), vorschlag(null, '2026-03-11')]).toEqual(['2026-02-15', '2026-03-01']);
  });
});
