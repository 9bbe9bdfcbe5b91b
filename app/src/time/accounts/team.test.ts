import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/loader';
import { erfassendePersonen, nachPerson } from './team';

beforeAll(async () => {
  await loadCore();
});

describe('team figures', () => {
  const leute = [
    { id: 'chef', name: 'Chef', role: 'admin' },
    { id: 'polier', name: 'Polier', role: 'polier' },
    { id: 'anna', name: 'Anna', role: 'member' },
    { id: 'ohne', name: 'Ohne Rolle', role: null },
    { id: 'gast', name: 'Gast', role: null, gast: true },
  ];

  it.each([
    [null, ['polier', 'anna', 'ohne']],
    [['member'], ['anna', 'ohne']],
    [['admin', 'member'], ['chef', 'anna', 'ohne']],
  ])('with recording roles %o lists %o', (rollen, ids) => {
    expect(erfassendePersonen(leute, rollen).map((p) => p.id)).toEqual(ids);
  });

  it('groups rows by person in their order', () => {
    const g = nachPerson([{ user_id: 'a', n: 1 }, { user_id: 'b', n: 2 }, { user_id: 'a', n: 3 }]);
    expect([...g.entries()].map(([k, v]) => [k, v.map((x) => x.n)])).toEqual([['a', [1, 3]], ['b', [2]]]);
  });
});
