import { beforeAll, describe, expect, test } from 'vitest';
import type { RealtimePostgresChangesPayload } from '@supabase/supabase-js';
import { loadCore } from '../../core/loader';
import { ABSENCE_TEXTE } from '../../core/absences';
import {
  fehlerMeldung,
  goZeile,
  leeresFormular,
  lokaleZeilen,
  stichtagVon,
  uebersichtPersonen,
  wendeAenderungAn,
  zuGenehmigen,
  type Abwesenheit,
  type GoFormular,
  type Kontext,
} from './regeln';

beforeAll(async () => {
  await loadCore();
});

const zeile = (id: string, user_id: string, teil: Partial<Abwesenheit> = {}): Abwesenheit =>
  ({ id, user_id, type: 'Urlaub', from_date: '2026-03-02', to_date: '2026-03-02', approval_status: 'genehmigt', ...teil }) as Abwesenheit;

describe('goZeile', () => {
  const f = (teil: Partial<GoFormular>): GoFormular => ({ ...leeresFormular('2026-05-04'), ...teil });
  test.each([
    ['a single day ignores the second date', f({ bis: '2026-05-09' }), 'member', { from_date: '2026-05-04', to_date: '2026-05-04' }],
    ['a period is ordered', f({ zeitraum: true, von: '2026-05-09', bis: '2026-05-04' }), 'member', { from_date: '2026-05-04', to_date: '2026-05-09' }],
    ['hours with a comma', f({ stundenweise: true, stunden: '4,5' }), 'member', { hours: 4.5 }],
    ['zero hours mean whole days', f({ stundenweise: true, stunden: '0' }), 'member', { hours: null }],
    ['hours typed, then switched off', f({ stundenweise: false, stunden: '3' }), 'member', { hours: null }],
    ['status only for vacation', f({ type: 'Krank', status: 'geplant' }), 'member', { status: 'genommen' }],
    ['planned vacation', f({ status: 'geplant' }), 'member', { status: 'geplant' }],
    ['a member requests and clears the decision', f({ note: '  Arzt ' }), 'member', { approval_status: 'beantragt', decided_by: null, decided_at: null, note: 'Arzt' }],
    ['a polier enters approved', f({}), 'polier', { approval_status: 'genehmigt' }],
  ])('%s', (_name, formular, role, erwartet) => {
    expect(goZeile(formular, role)).toMatchObject(erwartet);
  });

  test('an approved write leaves the decision alone', () => {
    expect(goZeile(f({}), 'admin')).not.toHaveProperty('decided_by');
  });
});

describe('wendeAenderungAn', () => {
  const ereignis = (eventType: 'INSERT' | 'UPDATE' | 'DELETE', neu: Record<string, unknown>, alt: Record<string, unknown> = {}) =>
    ({ eventType, new: neu, old: alt }) as unknown as RealtimePostgresChangesPayload<Record<string, unknown>>;
  const liste = [zeile('1', 'ich'), zeile('2', 'kollege', { type: 'Abwesend' })];
  const go = { userId: 'ich', darfTypenSehen: false, nurEigene: true };
  const ops = { userId: 'ich', darfTypenSehen: false, nurEigene: false };
  const chef = { userId: 'chef', darfTypenSehen: true, nurEigene: false };

  test.each([
    ['Go leaves colleagues out', go, ereignis('INSERT', { ...zeile('3', 'kollege'), type: 'Krank' }), ['1', '2'], []],
    ['Go takes own inserts first', go, ereignis('INSERT', zeile('3', 'ich', { type: 'Krank' })), ['3', '1', '2'], ['Krank', 'Urlaub', 'Abwesend']],
    ['the office masks a colleague', ops, ereignis('INSERT', zeile('3', 'kollege', { type: 'Krank' })), ['3', '1', '2'], ['Abwesend', 'Urlaub', 'Abwesend']],
    ['a manager sees the type', chef, ereignis('UPDATE', zeile('2', 'kollege', { type: 'Krank' })), ['1', '2'], ['Urlaub', 'Krank']],
    ['an update stays in place', go, ereignis('UPDATE', zeile('1', 'ich', { type: 'SKUG' })), ['1', '2'], ['SKUG', 'Abwesend']],
    ['a soft delete leaves', ops, ereignis('UPDATE', zeile('1', 'ich', { deleted_at: '2026-03-01T10:00:00Z' })), ['2'], ['Abwesend']],
    ['a delete leaves', ops, ereignis('DELETE', {}, { id: '2' }), ['1'], ['Urlaub']],
  ])('%s', (_name, sicht, p, ids, typen) => {
    const neu = wendeAenderungAn(liste, p, sicht);
    expect(neu.map((a) => a.id)).toEqual(ids);
    if (typen.length) expect(neu.map((a) => a.type)).toEqual(typen);
  });

  test('the list given is not changed', () => {
    const vorher = JSON.stringify(liste);
    wendeAenderungAn(liste, ereignis('UPDATE', zeile('1', 'ich', { type: 'Krank' })), go);
    expect(JSON.stringify(liste)).toBe(vorher);
  });
});

describe('fehlerMeldung', () => {
  const t = ABSENCE_TEXTE;
  test.each<[Kontext, string, string, string]>([
    ['go-neu', 'LOCK', 'MONAT_ABGESCHLOSSEN', 'MONAT_GESPERRT_GO_NEU'],
    ['go-aendern', 'LOCK', 'MONAT_ABGESCHLOSSEN', 'MONAT_GESPERRT_GO_AENDERN'],
    ['ops-aendern', 'LOCK', 'MONAT_ABGESCHLOSSEN', 'MONAT_GESPERRT_OPS_AENDERN'],
    ['entscheiden', 'LOCK', 'MONAT_ABGESCHLOSSEN', 'MONAT_GESPERRT_ENTSCHEIDEN'],
    ['go-neu', 'boom', 'FEHLER', 'NICHT_GESPEICHERT'],
    ['loeschen', 'boom', 'FEHLER', 'NICHT_GELOESCHT'],
  ])('%s with %s', (kontext, message, titel, text) => {
    const m = fehlerMeldung(message === 'LOCK' ? t.MONAT_GESPERRT_OPS_AENDERN! : message, kontext);
    expect(m).toEqual({ titel: t[titel], text: t[text] });
  });

  test('the office shows the server\u2019s own message', () => {
    expect(fehlerMeldung('Stunden einer Abwesenheit …', 'entscheiden')).toEqual({ titel: 'Fehler', text: 'Stunden einer Abwesenheit …' });
  });
});

describe('lists', () => {
  const liste = [
    zeile('a', 'anna', { from_date: '2026-04-10', to_date: '2026-04-10', approval_status: 'beantragt' }),
    zeile('b', 'bert', { from_date: '2026-02-01', to_date: '2026-02-03', approval_status: 'beantragt', type: 'Krank' }),
    zeile('c', 'anna', { from_date: '2025-12-29', to_date: '2026-01-02' }),
    zeile('d', 'bert', { from_date: '2025-06-01', to_date: '2025-06-01', approval_status: 'abgelehnt' }),
  ];
  const personen = [
    { id: 'anna', name: 'Anna Alt' },
    { id: 'bert', name: 'Bert Bau' },
  ];
  const leer = { person: '', type: '', antrag: '', suche: '' };
  const ids = (f: typeof leer, jahr = 2026) =>
    uebersichtPersonen(personen, liste, jahr, f).map((z) => `${z.person.id}:${z.abwesenheiten.map((a) => a.id).join('')}`);

  test('requests by first day', () => {
    expect(zuGenehmigen(liste).map((a) => a.id)).toEqual(['b', 'a']);
  });

  test.each([
    ['a year takes what touches it, newest first', leer, 2026, ['anna:ac', 'bert:b']],
    ['everyone stays without a filter on absences', leer, 2025, ['anna:c', 'bert:d']],
    ['a type hides people without one', { ...leer, type: 'Krank' }, 2026, ['bert:b']],
    ['rejected requests', { ...leer, antrag: 'abgelehnt' }, 2025, ['bert:d']],
    ['a person', { ...leer, person: 'anna' }, 2026, ['anna:ac']],
    ['a name search ignores case', { ...leer, suche: ' BAU' }, 2026, ['bert:b']],
  ])('%s', (_name, f, jahr, erwartet) => {
    expect(ids(f, jahr)).toEqual(erwartet);
  });

  test.each([
    [null, null, null],
    ['2026-01-01', null, '2026-01-01'],
    ['2025-01-01', '2026-03-01', '2026-03-01'],
    ['2026-05-01', '2026-03-01T00:00:00', '2026-05-01'],
  ])('cut-off of %s and %s', (org, person, erwartet) => {
    expect(stichtagVon(org, person)).toBe(erwartet);
  });
});

describe('lokaleZeilen', () => {
  test('the older device list becomes rows of the user', () => {
    const roh = JSON.stringify([
      { type: 'Urlaub', from: '2025-08-11', to: '2025-08-04', note: ' Ostsee ' },
      { type: 'Kur', from: '2025-09-01T10:00:00', to: null },
      { type: 'Krank', from: 'kein Datum' },
      null,
    ]);
    expect(lokaleZeilen(roh, 'ich', 'org', 'member')).toEqual([
      { organization_id: 'org', user_id: 'ich', type: 'Urlaub', from_date: '2025-08-04', to_date: '2025-08-11', note: 'Ostsee', status: 'genommen', approval_status: 'beantragt' },
      { organization_id: 'org', user_id: 'ich', type: 'Sonstiges', from_date: '2025-09-01', to_date: '2025-09-01', note: '', status: 'genommen', approval_status: 'beantragt' },
    ]);
  });
});
