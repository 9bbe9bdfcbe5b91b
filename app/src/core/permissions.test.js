// Runs the native rights table (core/tests/cases) against the WASM build, with stored values as JS objects.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from './loader';
import * as permissions from './permissions';
const table = JSON.parse(readFileSync(new URL('../../../core/tests/cases/permission_cases.json', import.meta.url), 'utf8'));
const wahr = (r, order) => order.filter((k) => r[k]);
const gespeichert = (t) => (t === '' ? null : JSON.parse(t));
beforeAll(async () => {
    await loadCore();
});
describe('effective rights through the WASM core', () => {
    it.each(table.effektiveRechte.map((f) => [f.name, f]))('%s', (_name, f) => {
        const user = { id: 'u-self', role: f.role, is_superadmin: f.superadmin };
        const project = f.project === null ? null : { created_by: f.project === 'self' ? 'u-self' : f.project === 'other' ? 'u-colleague' : null };
        expect(wahr(permissions.polierRechte(user, gespeichert(f.polier)), permissions.POLIER_PERMISSION_ORDER)).toEqual(f.polierTrue);
        expect(wahr(permissions.projektRechte(user, gespeichert(f.member), project), permissions.MEMBER_PERMISSION_ORDER)).toEqual(f.projectTrue);
        expect(permissions.darfOperationsFuer(user, gespeichert(f.polier))).toBe(f.ops);
        expect(permissions.darfEinstellungenFuer(user, gespeichert(f.polier))).toBe(f.settings);
    });
    it('reads createdBy as well as created_by, and the constant tables arrive complete', () => {
        const user = { id: 'u1', role: 'member' };
        const set = { only_own_projects: true };
        expect(permissions.projektRechte(user, set, { createdBy: 'u1' }).can_edit_project).toBe(true);
        expect(permissions.projektRechte(user, set, { createdBy: 'u2' }).can_edit_project).toBe(false);
        expect(permissions.MODULE_GROUPS.map((g) => g.keys.length)).toEqual([4, 7, 6, 1, 1, 1, 1, 1, 3, 1]);
        expect(permissions.MODULE_LABELS.baustelle_aufmass).toBe('Aufmaß');
        expect(permissions.PLANUNG_KEYS).toHaveLength(4);
        expect(permissions.getRoleLabels({ member: 'Geselle' })).toEqual({ admin: 'Chef', polier: 'Teamleiter', member: 'Geselle' });
        expect(permissions.sitzungenBeendenFehler('user_not_in_org', 'Chef')).toBe('Dieser Mitarbeiter gehört nicht zu deinem Betrieb.');
    });
});
