import { describe, expect, it } from 'vitest';
import { speicher } from '../../../data/local/speicher';
import { erinnerungFaellig, leseStempelErinnerung, leseTagesErinnerung, mitZuletzt } from './regeln';

const am = (tag: number, h: number) => new Date(2026, 4, tag, h);

describe('the stamp reminder is due at the evening hour or after the maximum hours, whichever comes first', () => {
  it.each<[string, Date, number, number, Date]>([
    ['a day begun early ends by the hours', am(4, 6), 20, 10, am(4, 16)],
    ['a day begun late ends by the evening', am(4, 13), 20, 10, am(4, 20)],
    ['begun after the evening hour: only the hours count', am(4, 21), 20, 10, am(5, 7)],
  ])('%s', (_name, start, abends, stunden, faellig) => {
    expect(erinnerungFaellig(start, { enabled: true, eveningHour: abends, maxHours: stunden })).toEqual(faellig);
  });
});

describe('stored reminder rules are merged over the defaults field by field', () => {
  it.each<[string, string | null, object, object]>([
    ['nothing stored', null, { enabled: true, eveningHour: 20, maxHours: 10 }, { enabled: false, hour: 18, minute: 30 }],
    ['one field stored', '{"maxHours": 12, "minute": 45}', { enabled: true, eveningHour: 20, maxHours: 12 }, { enabled: false, hour: 18, minute: 45 }],
    ['a field of the wrong type', '{"enabled": "ja", "hour": 19}', { enabled: true, eveningHour: 20, maxHours: 10 }, { enabled: false, hour: 19, minute: 30 }],
    ['unreadable text', '{kaputt', { enabled: true, eveningHour: 20, maxHours: 10 }, { enabled: false, hour: 18, minute: 30 }],
  ])('%s', async (_name, roh, stempel, taeglich) => {
    for (const key of ['brixel_stempel_reminder', 'brixel_hours_reminder'])
      await (roh === null ? speicher.removeItem(key) : speicher.setItem(key, roh));
    expect(await leseStempelErinnerung()).toEqual(stempel);
    expect(await leseTagesErinnerung()).toEqual(taeglich);
  });
});

it('a chosen project moves to the front of the recent list, without repeats, five at most', () => {
  expect(mitZuletzt(['a', 'b', 'c', 'd', 'e'], 'c')).toEqual(['c', 'a', 'b', 'd', 'e']);
  expect(mitZuletzt(['a', 'b', 'c', 'd', 'e'], 'f')).toEqual(['f', 'a', 'b', 'c', 'd']);
});
