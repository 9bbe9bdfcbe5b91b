import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../../core/loader';
import {
  WERKSTATT_WAHL, anpassungVon, eingaben, ersterEintrag, mitSaver, summenZeile, ueberschreibungen, waehlePerson, weitererEintrag,
  type Anpassung,
} from './kolonne';

beforeAll(async () => {
  await loadCore();
});

const V = { start: '07:00', ende: '17:00', pause: 60 };

describe('crew form', () => {
  const e = { ...ersterEintrag(V), projectId: 'p1', site: 'Rathaus' };
  const wie = anpassungVon(e);

  it.each<[string, Partial<Anpassung>, object | undefined]>([
    ['unchanged', {}, undefined],
    ['own times', { to: '12:00', pause: '0' }, { from: '07:00', to: '12:00', pauseMin: '0' }],
    ['the workshop', { projekt: WERKSTATT_WAHL }, { from: '07:00', to: '17:00', pauseMin: '60', projectId: '', site: 'Halle' }],
    ['another project', { projekt: 'p2', note: ' früher ' }, { from: '07:00', to: '17:00', pauseMin: '60', projectId: 'p2', site: 'Schule', note: 'früher' }],
  ])('an adjustment with %s', (_name, teil, erwartet) => {
    const o = ueberschreibungen(new Map([['u2', { ...wie, ...teil }]]), e, ['u1', 'u2'], () => 'Schule', 'Halle');
    expect(o.u2).toEqual(erwartet);
    expect(o.u1).toBeUndefined();
  });

  it('an unchosen person keeps no adjustment; added entries start at the last end without pause', () => {
    expect(ueberschreibungen(new Map([['u3', { ...wie, to: '12:00' }]]), e, ['u1'], () => '', null)).toEqual({});
    expect(weitererEintrag([e], V)).toMatchObject({ from: '17:00', to: '17:00', pause: '0' });
  });

  it('sums one entry with the adjustments, several entries per person', () => {
    const o = ueberschreibungen(new Map([['u2', { ...wie, to: '12:00', pause: '0' }]]), e, ['u1', 'u2', 'u3'], () => '', null);
    expect(summenZeile([e], ['u1', 'u2', 'u3'], o)).toBe('9h pro Person · 3 Mitarbeiter · 23h gesamt');
    const zweiter = { ...weitererEintrag([e], V), from: '17:00', to: '18:00' };
    expect(summenZeile([e, zweiter], ['u1', 'u2'], {})).toBe('10h pro Person · 2 Mitarbeiter · 20h gesamt');
  });

  it.each([
    // chosen, ticked, one person at a time → chosen afterwards
    [['ich'], 'u2', false, ['ich', 'u2']],
    [['ich', 'u2'], 'u2', false, ['ich']],
    [['ich'], 'u2', true, ['u2']],
    [['u2'], 'u2', true, ['u2']],
  ])('ticking from %j the person %s (alone %j)', (g, id, einzeln, erwartet) => expect(waehlePerson(g, id, einzeln)).toEqual(erwartet));

  it.each([
    [['u2'], false, ['ich', 'u2']],
    [[], false, ['ich']],
    [['u2'], true, ['u2']],
    [[], true, ['ich']],
  ])('the saver comes back into %j (alone %j)', (g, einzeln, erwartet) => expect(mitSaver(g, 'ich', einzeln)).toEqual(erwartet));

  it('the split is saved with a single entry only, machines with every entry, empty ones as null', () => {
    const teil = { categoryId: 'c1', categoryName: 'Dach', categoryColor: '#3b82f6', minutes: 0 };
    const bagger = { machineId: 'm1', machineName: 'Bagger', option: 'Ganztags' };
    const allein = eingaben([{ ...e, rapport: [teil], maschinen: [bagger] }]);
    expect(allein[0]).toMatchObject({ rapport: [{ ...teil, minutes: 540 }], machine_entries: [bagger] });
    const zwei = eingaben([{ ...e, rapport: [teil] }, { ...weitererEintrag([e], V), maschinen: [bagger] }]);
    expect(zwei.map((x) => [x.rapport, x.machine_entries])).toEqual([[null, []], [null, [bagger]]]);
  });
});
