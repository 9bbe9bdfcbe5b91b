import { describe, expect, test } from 'vitest';
import type { NeueMutation } from '../../../offline/typen';
import { ueberschneiden, zeilenVon } from '../../../offline/zeilen';
import * as m from './mutationen';

const TAG = '2026-05-04';
const zeilen = (x: NeueMutation) => zeilenVon({ ...x, retryCount: 0, createdAt: 0 });
const teilen = (a: NeueMutation, b: NeueMutation) => ueberschneiden(zeilen(a), new Set(zeilen(b)));

// Anna's sheet of the day, queued first: which later writes must wait behind it.
const blatt = m.tagSpeichern(TAG, 1, 'anna', [{ id: 'e1', from_time: '07:00' }]);
const zeile = (user: string, date: string) => ({ id: 'e2', organization_id: 'o', user_id: user, date });

describe('a queued hours write waits behind an earlier write of the same day sheet', () => {
  test.each<[string, NeueMutation, boolean]>([
    ['a second sheet of the day', m.tagSpeichern(TAG, 2, 'anna', []), true],
    ['the sheet of another day', m.tagSpeichern('2026-05-05', 2, 'anna', []), false],
    ['another person’s sheet', m.tagSpeichern(TAG, 2, 'ben', []), false],
    ['an added entry', m.eintragHinzufuegen(TAG, 2, zeile('anna', TAG)), true],
    ['entries added to her day', m.eintraegeHinzufuegen(TAG, 2, 'anna', [zeile('anna', TAG)]), true],
    ['an entry added for another person', m.eintragHinzufuegen(TAG, 2, zeile('ben', TAG)), false],
    ['an edit of an entry of the day', m.eintragAendern('e1', 2, { note: 'x' }, [m.tagZeile('anna', TAG)]), true],
    ['a move from another person to her', m.eintragAendern('e9', 2, { user_id: 'anna' }, [m.tagZeile('ben', TAG), m.tagZeile('anna', TAG)]), true],
    ['a deletion on the day', m.eintragLoeschen('e1', TAG, [m.tagZeile('anna', TAG)]), true],
    ['a restore into the day', m.eintragWiederherstellen('e7', 2, [m.tagZeile('anna', TAG)]), true],
    ['a crew save that includes her', m.kolonneSpeichern(TAG, 2, [], ['ben', 'anna'], {}, false), true],
    ['a crew save without her', m.kolonneSpeichern(TAG, 2, [], ['ben', 'carl'], {}, false), false],
  ])('%s', (_name, spaeter, wartet) => {
    expect(teilen(spaeter, blatt)).toBe(wartet);
  });

  test('an edit without a known day still waits behind an earlier edit of the same entry', () => {
    expect(teilen(m.eintragAendern('e1', 3, { note: 'y' }, []), m.eintragAendern('e1', 2, { note: 'x' }, []))).toBe(true);
  });
});

describe('the crew procedure’s parameters', () => {
  test('overrides keep only what they set, a blank project clears it, the pause becomes a number', () => {
    const p = m.kolonneSpeichern(TAG, 1, [], ['a', 'b', 'c'], { a: { projectId: '', pauseMin: '30 min', from: '' }, b: { note: 'Dach' }, c: {} }, true).rpcParams!;
    expect(p.p_overrides).toEqual({ a: { project_id: null, pause_min: 30 }, b: { note: 'Dach' } });
    expect(p).toMatchObject({ p_date: TAG, p_user_ids: ['a', 'b', 'c'], p_skip_existing: true });
  });
});
