import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../core/loader';
import { darfOperations, hatRolleFuer } from '../../accounts/rights/rechte';
import type { Rolle } from '../../accounts/types';
import { berechneAppMode } from './appMode';

const profil = (role: Rolle, is_superadmin = false) => ({ role, is_superadmin });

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

describe('darfOperations and entry gates', () => {
  beforeAll(async () => {
    await loadCore();
  });

  test.each([
    ['admin', profil('admin'), null, true],
    ['platform operator member', profil('member', true), null, true],
    ['polier without stored permissions', profil('polier'), { polier_permissions: null }, true],
    ['polier without ops_access key', profil('polier'), { polier_permissions: { view_wages: true } }, true],
    ['polier with ops_access false', profil('polier'), { polier_permissions: { ops_access: false } }, false],
    ['member', profil('member'), null, false],
  ] as const)('%s', (_n, p, o, erwartet) => {
    expect(darfOperations(p, o)).toBe(erwartet);
  });

  test('polier sees polier entries; admin entries need manage_settings', () => {
    expect(hatRolleFuer('polier', profil('polier'), null)).toBe(true);
    expect(hatRolleFuer('admin', profil('polier'), null)).toBe(false);
    expect(hatRolleFuer('admin', profil('polier'), { polier_permissions: { manage_settings: true } })).toBe(true);
    expect(hatRolleFuer('polier', profil('member'), null)).toBe(false);
    expect(hatRolleFuer(null, profil('member'), null)).toBe(true);
  });
});
