import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../../core/loader';
import type { MaschinenEintrag, RapportTeil } from '../store';
import { projektWechsel, vorbelegung, waehleMaschine, type Maschine } from './maschinen';
import { alsZeit, dauerText, ganzerTag, klemme, passeAn, summe, zumSpeichern, type Spanne } from './rapport';

beforeAll(async () => {
  await loadCore();
});

const S: Spanne = { from: '07:00', to: '16:00', pause: 60 }; // 480 net
const dauer = (id: string, minutes: number): RapportTeil => ({ categoryId: id, categoryName: id, categoryColor: '#3b82f6', minutes });
const zeit = (id: string, fromTime: string, toTime: string, breakMin: number, minutes = 0): RapportTeil => ({
  ...dauer(id, minutes), fromTime, toTime, breakMin,
});
const kurz = (t: RapportTeil) => (t.fromTime !== undefined ? [t.fromTime, t.toTime, t.breakMin, t.minutes] : t.minutes);

describe('site-report split', () => {
  it.each([
    [150, ' ', '2h 30m'],
    [120, ' ', '2h'],
    [45, ' ', '45m'],
    [0, ' ', '0m'],
    [150, '', '2h30m'],
  ])('%i minutes read %j-separated as %s', (min, trenner, text) => expect(dauerText(min, trenner)).toBe(text));

  it.each([
    // category by time → clamped from, to, break, minutes
    [zeit('a', '06:00', '10:00', 15), ['07:00', '10:00', 15, 165]],
    [zeit('a', '12:00', '18:00', 0), ['12:00', '16:00', 0, 240]],
    [zeit('a', '15:00', '15:30', 45), ['15:00', '15:30', 30, 0]],
    [zeit('a', '17:00', '18:00', 0), ['16:00', '16:00', 0, 0]],
    [zeit('a', '9:x', '11:00', 0), ['07:00', '11:00', 0, 240]],
  ])('a time-booked category %j is clamped into 07:00–16:00', (t, erwartet) => expect(kurz(klemme(t, S))).toEqual(erwartet));

  it('changed entry times re-clamp and take excess breaks off from the last category backwards', () => {
    const teile = [zeit('a', '07:00', '11:00', 30, 210), dauer('b', 60), zeit('c', '11:00', '16:00', 30, 270)];
    // Pause down to 40: 20 too much, all of it off the last category's break.
    const r1 = passeAn(teile, { ...S, pause: 40 });
    expect(r1.angepasst).toBe(true);
    expect(r1.teile.map(kurz)).toEqual([['07:00', '11:00', 30, 210], 60, ['11:00', '16:00', 10, 290]]);
    // Pause 10 and the end earlier: c shrinks to 11:00–14:00, breaks cut to 10 in all.
    const r2 = passeAn(teile, { from: '07:00', to: '14:00', pause: 10 });
    expect(r2.teile.map(kurz)).toEqual([['07:00', '11:00', 10, 230], 60, ['11:00', '14:00', 0, 180]]);
    // Nothing to do: the same objects' values, no notice.
    expect(passeAn(teile, S)).toEqual({ teile, angepasst: false });
    // An end still being typed, or one before the start, leaves the split alone.
    for (const to of ['1', '16', '06:00']) expect(passeAn(teile, { ...S, to }).teile).toEqual(teile);
  });

  it.each([
    // parts, pressed index, span → minutes (or time tuples) afterwards
    ['duration: the whole net to one, 0 to the others', [dauer('a', 100), dauer('b', 200)], 1, S, [0, 480]],
    ['pressed again on the whole day: back to 0', [dauer('a', 0), dauer('b', 480)], 1, S, [0, 0]],
    ['by time: the span and the pause', [zeit('a', '08:00', '09:00', 0, 60), dauer('b', 30)], 0, S, [['07:00', '16:00', 60, 480], 0]],
    ['by time pressed again', [zeit('a', '07:00', '16:00', 60, 480)], 0, S, [['07:00', '07:00', 0, 0]]],
    ['an entry without net time gives nothing', [dauer('a', 0)], 0, { from: '08:00', to: '08:00', pause: 0 }, [0]],
  ] as const)('"Ganzer Tag" — %s', (_, teile, i, s, erwartet) => expect(ganzerTag([...teile], i, s).map(kurz)).toEqual(erwartet));

  it.each([
    [[dauer('a', 240), dauer('b', 240)], '8h / 8h netto', true],
    [[dauer('a', 150)], '2h 30m / 8h netto', false],
    [[dauer('a', 479)], '7h 59m / 8h netto', false],
  ])('the sum line of %j', (teile, text, komplett) => expect(summe(teile, S)).toEqual({ text, komplett }));

  it('switching to clock time starts with the span, back to duration drops the times', () => {
    const t = alsZeit(dauer('a', 30), true, S);
    expect(kurz(t)).toEqual(['07:00', '16:00', 0, 540]);
    expect(alsZeit(t, false, S)).toEqual({ ...dauer('a', 540) });
  });

  it.each([
    ['empty is stored as null', [], S, null],
    ['picked but unbooked categories share the net in quarter hours, the rest to the first', [dauer('a', 0), dauer('b', 0), dauer('c', 0)], { from: '07:00', to: '15:10', pause: 0 }, [190, 150, 150]],
    ['booked minutes are kept', [dauer('a', 0), dauer('b', 90)], S, [0, 90]],
    ['time-booked categories are kept', [zeit('a', '07:00', '07:00', 0, 0)], S, [['07:00', '07:00', 0, 0]]],
    ['no net time: kept at 0', [dauer('a', 0)], { from: '08:00', to: '08:00', pause: 0 }, [0]],
  ] as const)('saving: %s', (_, teile, s, erwartet) => {
    const r = zumSpeichern([...teile], s);
    expect(r === null ? null : r.map(kurz)).toEqual(erwartet);
  });
});

describe('machines of an entry', () => {
  const bagger: Maschine = { id: 'm1', name: 'Bagger', options: ['Ganztags', 'Halbtags'] };
  const ruettler: Maschine = { id: 'm2', name: 'Rüttler', options: null };
  const e = (m: Maschine, option: string | null): MaschinenEintrag => ({ machineId: m.id, machineName: m.name, option });

  it.each([
    ['a machine without options is picked', [], ruettler, null, [e(ruettler, null)]],
    ['…and dropped when picked again', [e(ruettler, null)], ruettler, null, []],
    ['a machine with options needs one', [], bagger, null, []],
    ['an option it does not have is refused', [], bagger, 'Nachts', []],
    ['an option picks it', [e(ruettler, null)], bagger, 'Ganztags', [e(ruettler, null), e(bagger, 'Ganztags')]],
    ['another option replaces the first in place', [e(bagger, 'Ganztags'), e(ruettler, null)], bagger, 'Halbtags', [e(bagger, 'Halbtags'), e(ruettler, null)]],
    ['the same option drops it', [e(bagger, 'Halbtags')], bagger, 'Halbtags', []],
    ['no option is given to a machine without options', [], ruettler, 'Ganztags', []],
  ] as const)('%s', (_, liste, m, option, erwartet) => expect(waehleMaschine([...liste], m, option)).toEqual(erwartet));

  it.each([
    ['an empty entry takes the project defaults', [], [e(bagger, 'Ganztags')], [e(bagger, 'Ganztags')]],
    ['picked machines stay', [e(ruettler, null)], [e(bagger, 'Ganztags')], [e(ruettler, null)]],
    ['a project without defaults leaves none', null, null, []],
  ] as const)('a project is chosen: %s', (_, liste, defaults, erwartet) =>
    expect(vorbelegung(liste === null ? null : [...liste], { default_machines: defaults === null ? null : [...defaults] })).toEqual(erwartet));

  it('another project empties the split and proposes its machines; the same project keeps both', () => {
    const z = { projectId: 'p1', rapport: [dauer('a', 60)], maschinen: [] as MaschinenEintrag[] };
    const p2 = { default_machines: [e(bagger, 'Halbtags')] };
    expect(projektWechsel(z, 'p2', p2)).toEqual({ rapport: [], maschinen: [e(bagger, 'Halbtags')] });
    expect(projektWechsel(z, 'p1', p2)).toEqual({ rapport: z.rapport, maschinen: [] });
    expect(projektWechsel({ ...z, maschinen: [e(ruettler, null)] }, null, undefined)).toEqual({ rapport: [], maschinen: [e(ruettler, null)] });
  });
});
