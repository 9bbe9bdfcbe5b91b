import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../../core/loader';
import type { ListenEintrag } from './eintrag';
import {
  bannerText,
  freitextGruppen,
  gruppenTitel,
  pickerProjekte,
  projektAenderung,
  type PickerReiter,
  umbuchenErgebnis,
  umbuchenFrage,
  unzugeordnet,
  vorschlagKnopf,
  vorschlagText,
} from './zuordnung';
import { bucheUm } from './umbuchen';
import { tageUebrig } from '../papierkorb/PapierkorbDialog';

beforeAll(async () => {
  await loadCore();
});

const e = (id: string, site: string, projectId: string | null = null): ListenEintrag => ({
  id,
  site,
  projectId,
  userId: 'A',
  from: '07:00',
  to: '08:00',
  pauseMin: '0',
});
const PROJEKTE = [
  { id: 'p1', name: 'Rathaus', status: 'aktiv' },
  { id: 'p2', name: 'Rathaus Nord', status: 'entwurf' },
  { id: 'p3', name: 'Schulhof12', status: 'abgeschlossen' },
  { id: 'g', name: 'Allgemein', status: 'aktiv', is_system_default: true },
];
const EINTRAEGE = [
  e('1', 'Rathaus Nord'),
  e('2', 'Werkstatt'),
  e('3', 'Schulhof99 '),
  e('4', ' Schulhof99'),
  e('5', ''),
  e('6', 'Rathaus', 'p1'),
  e('7', 'Wiese'),
  e('8', 'Allgemein'),
];

describe('unassigned entries', () => {
  test('no project and not the workshop; the banner counts them', () => {
    expect(unzugeordnet(EINTRAEGE, 'Werkstatt').map((x) => x.id)).toEqual(['1', '3', '4', '5', '7', '8']);
    expect(unzugeordnet(EINTRAEGE, 'Halle').map((x) => x.id)).toContain('2');
    expect([bannerText(1), bannerText(6)]).toEqual(['1 Eintrag ohne Projektzuordnung', '6 Einträge ohne Projektzuordnung']);
  });

  test('free texts most frequent first, proposals from projects that are not drafts', () => {
    const g = freitextGruppen(EINTRAEGE, 'Werkstatt', PROJEKTE);
    expect(g.map((x) => [gruppenTitel(x), vorschlagText(x.vorschlag)])).toEqual([
      ['„Schulhof99" (2×)', '→ Schulhof12 (80%)'],
      ['„Rathaus Nord" (1×)', '→ Rathaus (85%)'],
      ['„Wiese" (1×)', 'Kein passendes Projekt gefunden'],
      ['„Allgemein" (1×)', 'Kein passendes Projekt gefunden'],
    ]);
    expect(vorschlagKnopf(g)).toEqual({ anzahl: 3, text: '3 Vorschläge übernehmen' });
    expect(vorschlagKnopf(g.slice(1, 2))?.text).toBe('1 Vorschlag übernehmen');
    expect(vorschlagKnopf(g.slice(2))).toBeNull();
  });
});

describe('moving entries', () => {
  test.each([
    [1, 'Rathaus', '1 Eintrag wird auf „Rathaus" umgebucht.', '1 Eintrag wurde auf „Rathaus" umgebucht.'],
    [3, 'Keine Zuordnung', '3 Einträge werden auf „Keine Zuordnung" umgebucht.', '3 Einträge wurden auf „Keine Zuordnung" umgebucht.'],
  ])('%i to %s', (n, ziel, frage, fertig) => {
    expect([umbuchenFrage(n, ziel), umbuchenErgebnis(n, ziel)]).toEqual([frage, fertig]);
  });

  test('a project sets its name as the site; no project keeps the site', () => {
    expect([projektAenderung({ id: 'p1', name: 'Rathaus' }), projektAenderung(null)]).toEqual([
      { projectId: 'p1', site: 'Rathaus' },
      { projectId: '' },
    ]);
  });

  test.each([
    ['2026-05-01T10:00:00Z', '2026-05-01T12:00:00Z', 30],
    ['2026-05-01T10:00:00Z', '2026-05-11T09:00:00Z', 21],
    ['2026-05-01T10:00:00Z', '2026-06-15T10:00:00Z', 0],
  ])('trash days left from %s at %s', (geloescht, jetzt, tage) => {
    expect(tageUebrig(geloescht, Date.parse(jetzt))).toBe(tage);
  });
});


describe('bucheUm', () => {
  test('moves one after another and stops at the first refusal', async () => {
    const calls: string[] = [];
    let laufend = 0;
    const aendere = async (id: string, c: { projectId: string; site?: string }) => {
      laufend += 1;
      expect(laufend).toBe(1);
      calls.push(`${id}:${c.projectId}:${c.site ?? '-'}`);
      await Promise.resolve();
      laufend -= 1;
      return id === 'b' ? 'Fehler' : null;
    };
    expect(await bucheUm(aendere, ['a', 'b', 'c'], { id: 'p', name: 'Rathaus' })).toEqual({ bewegt: 1, fehler: 'Fehler' });
    expect(await bucheUm(aendere, ['a', 'c'], null)).toEqual({ bewegt: 2, fehler: null });
    expect(calls).toEqual(['a:p:Rathaus', 'b:p:Rathaus', 'a::-', 'c::-']);
  });
});

describe('project picker', () => {
  const alle = [
    { id: 'a', name: 'Rathaus', status: 'aktiv', client: 'Stadt Ulm' },
    { id: 'b', name: 'Schule', status: 'abgeschlossen', client: 'Stadt Ulm' },
    { id: 'c', name: 'Carport', status: 'entwurf', client: 'Huber' },
    { id: 'g', name: 'Allgemein', status: 'aktiv', client: '', is_system_default: true },
  ];
  test.each<[PickerReiter, string, string[]]>([
    ['aktiv', '', ['a']],
    ['abgeschlossen', '', ['b']],
    ['favoriten', '', ['c']],
    ['aktiv', 'ulm', ['a']],
    ['abgeschlossen', 'SCHU', ['b']],
    ['aktiv', 'huber', []],
  ])('%s, search %j', (reiter, suche, ids) => {
    expect(pickerProjekte(alle, [alle[2]!], reiter, suche).map((p) => p.id)).toEqual(ids);
  });
});
