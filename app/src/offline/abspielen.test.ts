import { describe, expect, test } from 'vitest';
import { SpeicherAblage } from './ablage';
import { spieleAb, type Abspielumgebung } from './abspielen';
import type { Antwort, QueuedMutation } from './typen';

const U = 'user-a';
const OK: Antwort = { error: null, status: 201 };
const NETZ: Antwort = { error: { message: 'TypeError: FAILED TO FETCH' }, status: 0 };
const RLS: Antwort = { error: { message: 'new row violates row-level security policy' }, status: 403 };
const SERVER: Antwort = { error: { message: 'canceling statement due to lock timeout' }, status: 500 };

const mut = (id: string, row = id, over: Partial<QueuedMutation> = {}): QueuedMutation => ({
  id, action: 'update', table: 'projects', data: { name: id }, match: { id: row }, description: id, retryCount: 0, createdAt: 1, ...over,
});

// A replay whose answers come from a table by mutation id (OK when not named).
function umgebung(ablage: SpeicherAblage, antworten: Record<string, Antwort> = {}) {
  const gesendet: string[] = [];
  const pausen: number[] = [];
  const u: Abspielumgebung = {
    ablage,
    ausfuehren: async (m) => {
      gesendet.push(m.id);
      return antworten[m.id] ?? OK;
    },
    darfWeiter: () => true,
    warte: async (ms) => {
      pausen.push(ms);
    },
    jetzt: () => 99,
  };
  return { u, gesendet, pausen };
}

async function mitQueue(...ms: QueuedMutation[]) {
  const a = new SpeicherAblage();
  for (const m of ms) await a.anhaengen(U, m);
  return a;
}
const ids = async (a: SpeicherAblage) => (await a.queue(U)).map((e) => e.mutation.id);

describe('replay', () => {
  test('a network failure keeps that item and every later one untouched', async () => {
    const a = await mitQueue(mut('1'), mut('2'), mut('3'));
    const { u, gesendet } = umgebung(a, { 2: NETZ });
    expect(await spieleAb(u, U)).toEqual({ processed: 1, failed: 0 });
    expect(gesendet).toEqual(['1', '2']);
    expect((await a.queue(U)).map((e) => e.mutation)).toEqual([mut('2'), mut('3')]);
    expect(await a.konflikte(U)).toEqual([]);
  });

  test('a refusal becomes a conflict at once with its message', async () => {
    const a = await mitQueue(mut('1'), mut('2'));
    const { u } = umgebung(a, { 1: RLS });
    expect(await spieleAb(u, U)).toEqual({ processed: 1, failed: 1 });
    expect(await ids(a)).toEqual([]);
    expect((await a.konflikte(U)).map((k) => k.conflict)).toEqual([{ mutation: mut('1'), error: RLS.error!.message, occurredAt: 99 }]);
  });

  test('a passing server failure is tried three times, pausing 2 s and 8 s, then becomes a conflict', async () => {
    const a = await mitQueue(mut('1'));
    const { u, pausen } = umgebung(a, { 1: SERVER });
    for (const runde of [1, 2]) {
      expect(await spieleAb(u, U)).toEqual({ processed: 0, failed: 0 });
      expect((await a.queue(U))[0].mutation.retryCount).toBe(runde);
    }
    expect(await spieleAb(u, U)).toEqual({ processed: 0, failed: 1 });
    expect(pausen).toEqual([2000, 8000]);
    expect((await a.konflikte(U))[0].conflict.error).toBe('canceling statement due to lock timeout');
  });

  test('later writes of a row wait behind its failed one; other rows go on', async () => {
    const a = await mitQueue(mut('1', 'p'), mut('2', 'q'), mut('3', 'p'), mut('4', 'q'));
    const { u, gesendet } = umgebung(a, { 1: SERVER });
    expect(await spieleAb(u, U)).toEqual({ processed: 2, failed: 0 });
    expect(gesendet).toEqual(['1', '2', '4']);
    expect(await ids(a)).toEqual(['1', '3']);
  });

  test('stops when the session changes hands or the network goes', async () => {
    const a = await mitQueue(mut('1'), mut('2'));
    const { u, gesendet } = umgebung(a);
    let erlaubt = 1;
    u.darfWeiter = () => erlaubt-- > 0;
    expect(await spieleAb(u, U)).toEqual({ processed: 1, failed: 0 });
    expect(gesendet).toEqual(['1']);
    expect(await ids(a)).toEqual(['2']);
  });

  test('an item appended during the replay survives it', async () => {
    const a = await mitQueue(mut('1'));
    const { u } = umgebung(a);
    const senden = u.ausfuehren;
    u.ausfuehren = async (m) => {
      await a.anhaengen(U, mut('neu'));
      return senden(m);
    };
    await spieleAb(u, U);
    expect(await ids(a)).toEqual(['neu']);
  });

  test('an item the conflict log cannot take stays queued', async () => {
    const a = await mitQueue(mut('1'), mut('2', '1'));
    a.zuKonflikt = async () => {
      throw new Error('Speicher voll');
    };
    const { u, gesendet } = umgebung(a, { 1: RLS });
    expect(await spieleAb(u, U)).toEqual({ processed: 0, failed: 0 });
    expect(gesendet).toEqual(['1']);
    expect(await ids(a)).toEqual(['1', '2']);
  });

  test('a thrown failure without answer waits for the network', async () => {
    const a = await mitQueue(mut('1'));
    const { u } = umgebung(a);
    u.ausfuehren = async () => {
      throw new TypeError('Failed to fetch');
    };
    expect(await spieleAb(u, U)).toEqual({ processed: 0, failed: 0 });
    expect((await a.queue(U))[0].mutation.retryCount).toBe(0);
  });
});

describe('queue and conflict log', () => {
  test('belong to one user', async () => {
    const a = await mitQueue(mut('1'));
    const { u, gesendet } = umgebung(a);
    expect(await spieleAb(u, 'user-b')).toEqual({ processed: 0, failed: 0 });
    expect(gesendet).toEqual([]);
    expect(await ids(a)).toEqual(['1']);
  });

  test('retrying moves chosen conflicts back once, keeping their age; discarding removes one', async () => {
    const a = await mitQueue(mut('1', '1', { createdAt: 5 }), mut('2'), mut('3'));
    const { u } = umgebung(a, { 1: RLS, 2: RLS, 3: RLS });
    await spieleAb(u, U);
    await a.anhaengen(U, mut('2', '2', { retryCount: 1 }));
    // "2" is queued again already: it leaves the log without a second copy.
    expect(await a.zurueckInQueue(U, ['1', '2'])).toBe(2);
    expect((await a.queue(U)).map((e) => [e.mutation.id, e.mutation.retryCount, e.mutation.createdAt])).toEqual([
      ['2', 1, 1],
      ['1', 0, 5],
    ]);
    await a.verwerfe(U, '3');
    expect(await a.konflikte(U)).toEqual([]);
  });

  test('more than 200 conflicts are all kept', async () => {
    const a = new SpeicherAblage();
    for (let i = 0; i < 201; i++) await a.anhaengen(U, mut(String(i)));
    const { u } = umgebung(a, Object.fromEntries(Array.from({ length: 201 }, (_, i) => [String(i), RLS])));
    expect(await spieleAb(u, U)).toEqual({ processed: 0, failed: 201 });
    expect((await a.konflikte(U)).length).toBe(201);
  });
});
