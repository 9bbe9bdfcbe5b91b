import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/loader';
import { createBalanceAdjustment } from './korrekturen';

beforeAll(async () => {
  await loadCore();
});

describe('a typed correction', () => {
  // Refused before anything is sent: the client is not even created in this test.
  it.each([
    ['0', 'overtime'],
    ['viel', 'overtime'],
    ['', 'vacation'],
    ['5', 'bonus'],
  ])('%s (%s) is "Ungültig"', async (eingabe, type) => {
    const r = await createBalanceAdjustment('org', 'user', type as 'overtime', eingabe, '');
    expect(r).toEqual({ ok: false, titel: 'Ungültig', text: 'Bitte einen Wert ungleich Null eingeben (z.B. 35 oder -3,5).' });
  });
});
