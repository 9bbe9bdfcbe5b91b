import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../core/loader';
import type { Rolle } from '../types';
import { darfOperations, hatRolleFuer } from './rechte';

const profil = (role: Rolle, is_superadmin = false) => ({ role, is_superadmin });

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
