import { describe, expect, it } from 'vitest';
import { toDateStr } from '../../../core/calendar';
import { loadCore } from '../../../core/loader';
import { entryEnd, stampNetMinutes } from '../../../core/stamp';
import { erzeugeSpeicher, MemoryBacking, type Speicher } from '../../../data/local/speicher';
import { leseAktiv, leseTag, schreibeAktiv, schreibeTag } from './ablage';
import { einstempeln, pausieren, weiter, type Stempel } from './stempel';
import { ladeZustand, stempleAus } from './zustand';

// The case tables below build their stamps with the core.
await loadCore();

// Local clock times, so the midnight cases hold in every time zone.
const am = (tag: number, h: number, m = 0) => new Date(2026, 4, tag, h, m);
const datum = (tag: number) => toDateStr(am(tag, 12));
const ort = { site: 'Scheune', projectId: 'p1' };
const neuerSpeicher = () => {
  const b = new MemoryBacking();
  return erzeugeSpeicher(() => b);
};

/** A running stamp begun at `start` with pauses [from, to] (a missing end: still running). */
function laufend(start: Date, pausen: Array<[Date, Date?]> = []): Stempel {
  let st = einstempeln(ort, start, 15);
  for (const [von, bis] of pausen) {
    st = pausieren(st, von);
    if (bis) st = weiter(st, bis);
  }
  return st;
}

const zeilen = (liste: readonly Stempel[]) => liste.map((s) => `${s.roundedFrom}–${entryEnd(s)} P${s.pauseMin} =${stampNetMinutes(s)}`);

describe('a stamp stopped past midnight ends at 00:00 of its day and goes on from 00:00', () => {
  it.each<[string, Stempel, Date, Record<string, string[]>]>([
    ['same day', laufend(am(4, 7)), am(4, 16), { [datum(4)]: ['07:00–16:00 P0 =540'] }],
    ['stopped just before midnight', laufend(am(4, 17)), am(4, 23, 55), { [datum(4)]: ['17:00–23:59 P0 =419'] }],
    ['over midnight', laufend(am(4, 22)), am(5, 1, 30), { [datum(4)]: ['22:00–23:59 P0 =119'], [datum(5)]: ['00:00–01:30 P0 =90'] }],
    ['a few minutes after midnight add nothing', laufend(am(4, 22)), am(5, 0, 5), { [datum(4)]: ['22:00–23:59 P0 =119'] }],
    ['begun minutes before midnight', laufend(am(4, 23, 55)), am(5, 6), { [datum(5)]: ['00:00–06:00 P0 =360'] }],
    [
      'a pause over midnight is shared by both days',
      laufend(am(4, 20), [[am(4, 23, 40), am(5, 0, 20)]]),
      am(5, 2),
      { [datum(4)]: ['20:00–23:59 P20 =219'], [datum(5)]: ['00:00–02:00 P20 =100'] },
    ],
    ['stopped in a pause begun before midnight', laufend(am(4, 20), [[am(4, 23, 30)]]), am(5, 0, 45), { [datum(4)]: ['20:00–23:59 P30 =209'] }],
  ])('%s', async (_name, st, stopp, erwartet) => {
    const sp = neuerSpeicher();
    await schreibeAktiv(sp, 'u', st);
    await stempleAus(sp, 'u', st, stopp, 15, 5);
    expect((await leseAktiv(sp, 'u')).wert).toBeNull();
    for (const [d, liste] of Object.entries(erwartet)) expect(zeilen((await leseTag(sp, 'u', d)).wert ?? [])).toEqual(liste);
    expect(await sp.getAllKeys()).toHaveLength(Object.keys(erwartet).length);
  });

  it('a stamp still running on a later day is carried over when loaded, its pause with it', async () => {
    const sp = neuerSpeicher();
    await schreibeAktiv(sp, 'u', laufend(am(4, 20), [[am(6, 7, 30)]]));
    await schreibeTag(sp, 'u', datum(4), [{ ...laufend(am(4, 17)), endTime: am(4, 19, 30).toISOString(), roundedTo: '19:30' }]);
    const z = await ladeZustand(sp, 'u', am(6, 8), 5);
    expect(z.fehler).toEqual([]);
    // The earlier days wait on their own dates; the first stamp gets the gap as its pause.
    expect(z.offen.map((t) => [t.datum, zeilen(t.stempel)])).toEqual([
      [datum(4), ['17:00–19:30 P30 =120', '20:00–23:59 P0 =239']],
      [datum(5), ['00:00–23:59 P0 =1439']],
    ]);
    expect(z.aktiv).toMatchObject({ roundedFrom: '00:00', totalPauseMs: 0, pauseStartTime: am(6, 7, 30).toISOString() });
    expect(z.aktiv!.startTime).toBe(am(6, 0).toISOString());
    // Loading again changes nothing.
    const nochmal = await ladeZustand(sp, 'u', am(6, 8), 5);
    expect(nochmal.offen).toEqual(z.offen);
    expect(nochmal.aktiv).toEqual(z.aktiv);
  });
});

describe('stamps on the device belong to one user', () => {
  it('each user sees only the own running stamp and lists', async () => {
    const sp = neuerSpeicher();
    await schreibeAktiv(sp, 'anna', laufend(am(4, 7)));
    await schreibeTag(sp, 'ben', datum(4), [{ ...laufend(am(4, 6)), endTime: am(4, 9).toISOString(), roundedTo: '09:00' }]);
    const anna = await ladeZustand(sp, 'anna', am(4, 10), 5);
    const ben = await ladeZustand(sp, 'ben', am(4, 10), 5);
    expect([anna.aktiv?.roundedFrom, anna.heute.length]).toEqual(['07:00', 0]);
    expect([ben.aktiv, zeilen(ben.heute)]).toEqual([null, ['06:00–09:00 P0 =180']]);
  });
});

describe('a storage read error is reported, never taken as "no running stamp"', () => {
  class Kaputt extends MemoryBacking {
    override getItem(key: string): string | null {
      if (key.startsWith('brixel_active_stamp_')) throw new Error('Zugriff verweigert');
      return super.getItem(key);
    }
  }
  const kaputt = new Kaputt();
  it.each<[string, () => Speicher, string]>([
    ['storage refuses the read', () => erzeugeSpeicher(() => kaputt), 'Der laufende Stempel konnte nicht gelesen werden: Zugriff verweigert'],
    ['the stored text is broken', () => {
      const sp = neuerSpeicher();
      void sp.setItem('brixel_active_stamp_u', '{"id": "stempel_1", "startTi');
      return sp;
    }, 'Der laufende Stempel ist auf diesem Gerät beschädigt gespeichert.'],
  ])('%s', async (_name, speicher, meldung) => {
    const sp = speicher();
    const z = await ladeZustand(sp, 'u', am(4, 10), 5);
    expect(z).toMatchObject({ aktiv: null, aktivUnlesbar: true, fehler: [meldung] });
  });

  it('a broken day list stops the stop and stays as it was', async () => {
    const sp = neuerSpeicher();
    const st = laufend(am(4, 7));
    await schreibeAktiv(sp, 'u', st);
    await sp.setItem(`brixel_stamps_u_${datum(4)}`, 'kein json');
    await expect(stempleAus(sp, 'u', st, am(4, 12), 15, 5)).rejects.toThrow(`Die Stempel vom ${datum(4)} sind auf diesem Gerät beschädigt gespeichert.`);
    expect(await sp.getItem(`brixel_stamps_u_${datum(4)}`)).toBe('kein json');
    expect((await leseAktiv(sp, 'u')).wert).toEqual(st);
  });
});
