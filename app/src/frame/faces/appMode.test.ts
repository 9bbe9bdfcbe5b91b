import { describe, expect, test } from 'vitest';
import { berechneAppMode } from './appMode';

describe('face choice', () => {
  const faelle: Array<[string, number, boolean, { ops?: boolean; go?: boolean }, string]> = [
    ['750 wide admin', 750, true, {}, 'operations-tablet'],
    ['750 wide with forceGoTablet', 750, true, { go: true }, 'go-tablet'],
    ['600 wide', 600, true, {}, 'go-phone'],
    ['600 wide with forceOpsPhone', 600, true, { ops: true }, 'operations-phone'],
    ['member never, whatever the overrides', 600, false, { ops: true }, 'go-phone'],
    ['member on a wide window', 1280, false, {}, 'go-tablet'],
    ['700 is a tablet', 700, true, {}, 'operations-tablet'],
  ];
  test.each(faelle)('%s', (_n, width, darf, o, mode) => {
    expect(
      berechneAppMode({ width, plattformTablet: false, darfOperations: darf, forceOpsPhone: !!o.ops, forceGoTablet: !!o.go }).mode,
    ).toBe(mode);
  });

  test('compact is a tablet below 900', () => {
    const m = (width: number) => berechneAppMode({ width, plattformTablet: false, darfOperations: true, forceOpsPhone: false, forceGoTablet: false });
    expect([m(699).isCompact, m(750).isCompact, m(900).isCompact]).toEqual([false, true, false]);
    expect(berechneAppMode({ width: 390, plattformTablet: true, darfOperations: true, forceOpsPhone: false, forceGoTablet: false }).isTablet).toBe(true);
  });
});
