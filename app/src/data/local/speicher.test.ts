import { describe, expect, test, vi } from 'vitest';
import { erzeugeCache } from './cache';
import { erzeugeSpeicher, MemoryBacking, tiefZusammenfuehren } from './speicher';

const neuerSpeicher = () => {
  const backing = new MemoryBacking();
  return { backing, s: erzeugeSpeicher(() => backing) };
};

describe('mergeItem', () => {
  test.each([
    ['objects merge deeply', { a: 1, b: { c: 1, d: 2 } }, { b: { d: 3, e: 4 } }, { a: 1, b: { c: 1, d: 3, e: 4 } }],
    ['arrays concatenate, also nested', { l: [1, 2], o: { l: ['x'] } }, { l: [3], o: { l: ['y'] } }, { l: [1, 2, 3], o: { l: ['x', 'y'] } }],
    ['undefined fields are ignored', { a: 1, b: 2 }, { a: undefined, b: 3 }, { a: 1, b: 3 }],
    ['null replaces', { a: { b: 1 } }, { a: null }, { a: null }],
    ['a scalar replaces an object', { a: { b: 1 } }, { a: 5 }, { a: 5 }],
    ['top-level arrays concatenate', [1], [2, 3], [1, 2, 3]],
  ])('%s', (_n, alt, neu, erwartet) => {
    expect(tiefZusammenfuehren(alt, neu)).toEqual(erwartet);
  });

  test('stores the value as is when nothing is stored, merges into what is stored', async () => {
    const { s } = neuerSpeicher();
    await s.mergeItem('k', '{"a":[1],"b":{"x":1}}');
    expect(await s.getItem('k')).toBe('{"a":[1],"b":{"x":1}}');
    await s.mergeItem('k', '{"a":[2],"b":{"y":2}}');
    expect(JSON.parse((await s.getItem('k'))!)).toEqual({ a: [1, 2], b: { x: 1, y: 2 } });
  });

  test('the rest of the interface', async () => {
    const { s } = neuerSpeicher();
    await s.multiSet([['brixel_a', '1'], ['brixel_b', '2'], ['other', '3']]);
    expect((await s.getAllKeys()).sort()).toEqual(['brixel_a', 'brixel_b', 'other']);
    expect(await s.multiGet(['brixel_a', 'fehlt'])).toEqual([['brixel_a', '1'], ['fehlt', null]]);
    await s.multiRemove(['brixel_a', 'other']);
    expect(await s.getAllKeys()).toEqual(['brixel_b']);
    await s.clear();
    expect(await s.getAllKeys()).toEqual([]);
  });
});

describe('offline cache', () => {
  test('round trip, corrupted entries read as null, clear removes only that user', async () => {
    const { s, backing } = neuerSpeicher();
    const c = erzeugeCache(s);
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    await c.cacheSet('u1', 'auth_profile', { name: 'Anna' });
    await c.cacheSet('u1', 'projects', [1, 2]);
    await c.cacheSet('u2', 'projects', [3]);
    vi.restoreAllMocks();
    expect(backing.getItem('brixel_cache:u1:auth_profile')).toBe('{"ts":1700000000000,"data":{"name":"Anna"}}');
    expect(await c.cacheGet('u1', 'auth_profile')).toEqual({ data: { name: 'Anna' }, ts: 1_700_000_000_000 });
    backing.setItem('brixel_cache:u1:kaputt', '{nicht json');
    expect(await c.cacheGet('u1', 'kaputt')).toBeNull();
    expect(await c.cacheGet('u1', 'fehlt')).toBeNull();
    await c.cacheClearAll('u1');
    expect(await s.getAllKeys()).toEqual(['brixel_cache:u2:projects']);
  });

  test('last-sync marks', async () => {
    const { s, backing } = neuerSpeicher();
    const c = erzeugeCache(s);
    expect(await c.getLastSyncTimestamp('projects')).toBeNull();
    await c.setLastSyncTimestamp('projects');
    expect(Number(backing.getItem('brixel_last_sync:projects'))).toBe(await c.getLastSyncTimestamp('projects'));
    backing.setItem('brixel_last_sync:x', 'abc');
    expect(await c.getLastSyncTimestamp('x')).toBeNull();
  });
});
