import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../../core/loader';
import { aenderungsBloecke, berichtKopf, lokalerZeitpunkt, type AenderungsZeile, type BerichtDaten } from './bloecke';

beforeAll(async () => {
  await loadCore();
});

// Instants built from local times, so the expectations hold in any time zone.
const lokal = (y: number, m: number, d: number, h: number, min: number) => new Date(y, m - 1, d, h, min).toISOString();

const zeile = (id: string, entry_id: string | null, changed_by: string | null, alt: object, neu: object, at: string): AenderungsZeile =>
  ({ id, entry_id, changed_by, old_values: alt, new_values: neu, created_at: at });

const daten = (aenderungen: AenderungsZeile[], abschluss: BerichtDaten['abschluss'] = null): BerichtDaten => ({
  jahr: 2026, monat: 3, eintraege: [], abwesenheiten: [], ersterEintrag: null, aenderungen, abschluss,
  person: { id: 'p', name: 'Anna', daily_hours: null, work_days: null, balance_start_date: null },
  namen: new Map([['chef', 'Clara Chef']]),
});

describe('monthly report blocks', () => {
  it('keeps rows with shown fields, also of removed entries, and names the changer', () => {
    const bloecke = aenderungsBloecke(daten([
      zeile('1', 'e1', 'chef', { from: '07:00' }, { from: '07:30' }, lokal(2026, 4, 3, 9, 5)),
      zeile('2', null, 'chef', { site: 'Halle' }, { site: '' }, lokal(2026, 4, 2, 23, 59)),
      zeile('3', null, 'chef', {}, {}, lokal(2026, 4, 1, 8, 0)), // crew summary: nothing shown
      zeile('4', 'e2', 'fremd', { note: 'a' }, { note: 'b' }, 'kaputt'),
    ]));
    expect(bloecke).toEqual([
      { zeitpunkt: '2026-04-03T09:05', bearbeiter: 'Clara Chef', zeilen: ['Von: 07:00 → 07:30'] },
      { zeitpunkt: '2026-04-02T23:59', bearbeiter: 'Clara Chef', zeilen: ['Projekt: Halle → –'] },
      { zeitpunkt: '', bearbeiter: '', zeilen: ['Notiz geändert'] },
    ]);
  });

  it.each([
    ['open month', null, { abgeschlossenAm: '', abgeschlossenVon: '' }],
    ['closed by a known admin', { locked_at: lokal(2026, 4, 2, 0, 30), locked_by: 'chef' }, { abgeschlossenAm: '2026-04-02', abgeschlossenVon: 'Clara Chef' }],
    ['closed by someone unknown', { locked_at: lokal(2026, 4, 2, 23, 30), locked_by: 'weg' }, { abgeschlossenAm: '2026-04-02', abgeschlossenVon: '' }],
  ])('head of the document: %s', (_name, abschluss, erwartet) => {
    const kopf = berichtKopf(daten([], abschluss as BerichtDaten['abschluss']), { name: 'Holz & Co' } as never);
    expect(kopf).toEqual({ year: 2026, month: 3, person: 'Anna', organisation: 'Holz & Co', ...erwartet });
  });

  it('reads an unreadable instant as empty', () => {
    expect(lokalerZeitpunkt(null)).toBe('');
    expect(lokalerZeitpunkt('gestern')).toBe('');
  });
});
