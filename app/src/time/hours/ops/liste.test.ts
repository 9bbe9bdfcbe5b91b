import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../../core/loader';
import { toDateStr } from '../../../core/calendar';
import type { ListenEintrag, ListenTag } from './eintrag';
import { allgemeinMinuten, dauerKurz } from './eintrag';
import { ergebnis } from './ergebnis';
import {
  ANFANGS_FILTER,
  filterProjekte,
  freitexte,
  listenTage,
  projektFilterName,
  scopeEintraege,
  taetigkeiten,
  type ListenFilter,
  type Umfeld,
} from './listenFilter';
import { leseDatum, verschiebe, zeitraum, type ZeitraumWahl } from './zeitraum';

beforeAll(async () => {
  await loadCore();
});

const e = (id: string, userId: string, from: string, to: string, teil: Partial<ListenEintrag> = {}): ListenEintrag => ({
  id,
  userId,
  from,
  to,
  pauseMin: '0',
  site: '',
  projectId: null,
  ...teil,
});

// Mon 4 May 2026 and Tue 5 May are working days, Sat 2 May is not; 30 April lies before May.
const TAGE: ListenTag[] = [
  { id: '2026-05-05', entries: [e('b3', 'B', '07:00', '08:00', { site: ' Lager ', taetigkeit: ' Aufräumen ' })] },
  {
    id: '2026-05-04',
    entries: [
      e('a1', 'A', '07:00', '12:00', {
        projectId: 'P1',
        site: 'Rathaus',
        taetigkeit: 'Dach decken',
        categoryId: 'c1',
        rapport: [{ categoryId: 'k1', categoryName: 'Dach', categoryColor: '#3b82f6', minutes: 120 }],
      }),
      e('b1', 'B', '08:00', '10:00', { site: 'Werkstatt' }),
      e('a2', 'A', '13:00', '16:00', { site: 'Rathaus', pauseMin: '30' }),
    ],
  },
  { id: '2026-05-02', entries: [e('b2', 'B', '09:00', '11:00')] },
  { id: '2026-04-30', entries: [e('a3', 'A', '07:00', '16:00', { site: 'Rathaus' })] },
];
const MAI = { vonTag: '2026-05-01', bisTag: '2026-05-31' };
const U: Umfeld = { ichId: 'A', werkstatt: 'Werkstatt', workDays: [1, 2, 3, 4, 5] };
const f = (teil: Partial<ListenFilter>): ListenFilter => ({ ...ANFANGS_FILTER, ...teil });
const ids = (filter: ListenFilter) => listenTage(TAGE, MAI, filter, U).flatMap((t) => t.zeilen.map((z) => z.eintrag.id));

describe('rows of the list', () => {
  test.each<[string, Partial<ListenFilter>, string[]]>([
    ['whole team, newest day first, latest start first', {}, ['b3', 'a2', 'b1', 'a1', 'b2']],
    ['"Sa/So" off drops the Saturday', { saSo: false }, ['b3', 'a2', 'b1', 'a1']],
    ['scope "meine"', { scope: 'meine', person: 'B' }, ['a2', 'a1']],
    ['team with a person', { person: 'B' }, ['b3', 'b1', 'b2']],
    ['unassigned: no project and not the workshop', { projekt: { art: 'nicht_zugeordnet' } }, ['b3', 'a2', 'b2']],
    ['the workshop', { projekt: { art: 'werkstatt' } }, ['b1']],
    ['a free text leaves out the project of that name', { projekt: { art: 'freitext', text: 'Rathaus' } }, ['a2']],
    ['a free text matches the trimmed site', { projekt: { art: 'freitext', text: 'Lager' } }, ['b3']],
    ['a project', { projekt: { art: 'projekt', id: 'P1' } }, ['a1']],
    ['site-report categories', { rapportKategorien: ['x', 'k1'] }, ['a1']],
    ['activity, trimmed', { taetigkeit: 'Aufräumen' }, ['b3']],
    ['hour category', { kategorie: 'c1' }, ['a1']],
  ])('%s', (_name, teil, erwartet) => {
    expect(ids(f(teil))).toEqual(erwartet);
  });

  test('day totals are the net minutes of the kept rows', () => {
    const summen = listenTage(TAGE, MAI, f({}), U).map((t) => [t.datum, t.summe]);
    expect(summen).toEqual([
      ['2026-05-05', 60],
      ['2026-05-04', 570],
      ['2026-05-02', 120],
    ]);
  });

  test.each([
    [150, '2h30m'],
    [120, '2h'],
    [45, '45m'],
  ])('badge duration of %i minutes', (min, text) => {
    expect(dauerKurz(min)).toBe(text);
  });

  test('"Allgemein" is net minus the split, at least 0, none without split', () => {
    expect([
      allgemeinMinuten(TAGE[1]!.entries[0]!),
      allgemeinMinuten(e('x', 'A', '07:00', '08:00', { rapport: [{ categoryId: 'k', categoryName: 'K', categoryColor: '#000', minutes: 90 }] })),
      allgemeinMinuten(TAGE[0]!.entries[0]!),
    ]).toEqual([180, 0, null]);
  });
});

describe('choices of the filters', () => {
  const basis = scopeEintraege(TAGE, MAI, f({}), U);
  test('free texts: distinct, trimmed, workshop excepted, German order', () => {
    const mehr = [...basis, e('x', 'A', '', '', { site: 'Äußere Str.' }), e('y', 'A', '', '', { site: 'Zaun' })];
    expect(freitexte(mehr, 'Werkstatt')).toEqual(['Äußere Str.', 'Lager', 'Rathaus', 'Zaun']);
  });
  test('activities of the range', () => {
    expect(taetigkeiten(basis)).toEqual(['Aufräumen', 'Dach decken']);
  });
  test('projects that are not drafts, narrowed by the search', () => {
    const projekte = [
      { id: '1', name: 'Rathaus', status: 'aktiv' },
      { id: '2', name: 'Rathaus Süd', status: 'entwurf' },
      { id: '3', name: 'Allgemein', status: 'aktiv', is_system_default: true },
      { id: '4', name: 'Schule', status: 'abgeschlossen' },
    ];
    expect(filterProjekte(projekte, '').map((p) => p.id)).toEqual(['1', '4']);
    expect(filterProjekte(projekte, 'rat').map((p) => p.id)).toEqual(['1']);
  });
  test.each<[ListenFilter['projekt'], string]>([
    [{ art: 'alle' }, 'Projekt'],
    [{ art: 'nicht_zugeordnet' }, 'Nicht zugeordnet'],
    [{ art: 'werkstatt' }, 'Werkstatt'],
    [{ art: 'freitext', text: 'Lager' }, 'Lager'],
    [{ art: 'projekt', id: 'P1' }, 'Rathaus'],
  ])('button text of %o', (p, text) => {
    expect(projektFilterName(p, 'Werkstatt', (id) => (id === 'P1' ? 'Rathaus' : undefined))).toBe(text);
  });
});

describe('result box', () => {
  const umfeld = (team: boolean) => ({
    werkstatt: 'Werkstatt',
    team,
    projektName: (id: string) => (id === 'P1' ? 'Rathaus' : undefined),
    personName: (x: ListenEintrag) => `Person ${x.userId}`,
  });
  const kurz = (a: { label: string; minuten: number; anteil: string | null; tage?: number }[]) =>
    a.map((x) => [x.label, x.minuten, x.anteil ?? x.tage]);

  test('totals, breakdowns and shares', () => {
    const r = ergebnis(listenTage(TAGE, MAI, f({}), U), umfeld(true))!;
    expect(r.zeile).toEqual(['12:30h gesamt', '·  5 Einträge', '·  3 Tage', '·  Ø 4:10h/Tag']);
    expect(kurz(r.nachMitarbeiter)).toEqual([
      ['Person A', 450, 1],
      ['Person B', 300, 3],
    ]);
    expect(kurz(r.nachProjekt)).toEqual([
      ['Rathaus', 300, '40%'],
      ['Rathaus', 150, '20%'],
      ['Werkstatt', 120, '16%'],
      ['Ohne Zuordnung', 120, '16%'],
      ['Lager', 60, '8%'],
    ]);
    expect(r.nachRapport.map((x) => [x.label, x.minuten, x.anteil, x.farbe])).toEqual([['Dach', 120, '16%', '#3b82f6']]);
    expect(kurz(r.nachTaetigkeit)).toEqual([
      ['Dach decken', 300, '40%'],
      ['Aufräumen', 60, '8%'],
    ]);
  });

  test('the Saturday leaves the box with "Sa/So" off; one day reads "Tag"', () => {
    const aus = ergebnis(listenTage(TAGE, MAI, f({ saSo: false }), U), umfeld(true))!;
    expect(aus.zeile.slice(0, 3)).toEqual(['10:30h gesamt', '·  4 Einträge', '·  2 Tage']);
    const eins = ergebnis(listenTage(TAGE, MAI, f({ person: 'A' }), U), umfeld(false))!;
    expect(eins.zeile).toEqual(['7:30h gesamt', '·  2 Einträge', '·  1 Tag', '·  Ø 7:30h/Tag']);
    expect(eins.nachMitarbeiter).toEqual([]);
  });

  test('a project unknown to the store is named by its site, else "Projekt"; no rows, no box', () => {
    const tage = listenTage(
      [{ id: '2026-05-04', entries: [e('p', 'A', '07:00', '09:00', { projectId: 'X', site: 'Alt' }), e('q', 'A', '07:00', '08:00', { projectId: 'Y' })] }],
      MAI,
      f({}),
      U,
    );
    expect(ergebnis(tage, umfeld(false))!.nachProjekt.map((x) => x.label)).toEqual(['Alt', 'Projekt']);
    expect(ergebnis([], umfeld(true))).toBeNull();
  });
});

describe('range', () => {
  const anker = new Date(2026, 4, 13, 10, 0);
  const wahl = (art: ZeitraumWahl['art']): ZeitraumWahl => ({ art, anker, von: new Date(2026, 4, 1), bis: anker });
  test.each<[ZeitraumWahl['art'], string, string, string]>([
    ['day', 'Mittwoch, 13. Mai 2026', '2026-05-13', '2026-05-13'],
    ['week', 'KW 20, 2026', '2026-05-11', '2026-05-17'],
    ['month', 'Mai 2026', '2026-05-01', '2026-05-31'],
    ['year', '2026', '2026-01-01', '2026-12-31'],
    ['custom', '01.05.2026 – 13.05.2026', '2026-05-01', '2026-05-13'],
  ])('%s', (art, label, von, bis) => {
    const z = zeitraum(wahl(art));
    expect([z.label, z.vonTag, z.bisTag]).toEqual([label, von, bis]);
    expect([z.start.getHours(), z.end.getHours(), z.end.getMinutes(), z.end.getMilliseconds()]).toEqual([0, 23, 59, 999]);
  });

  test.each<[ZeitraumWahl['art'], Date, 1 | -1, string]>([
    ['day', new Date(2026, 4, 31), 1, '2026-06-01'],
    ['week', new Date(2026, 4, 13), -1, '2026-05-06'],
    ['month', new Date(2026, 0, 31), 1, '2026-02-28'],
    ['year', new Date(2024, 1, 29), 1, '2025-02-28'],
    ['custom', new Date(2026, 4, 13), 1, '2026-05-13'],
  ])('%s arrow from %s by %i', (art, von, schritt, erwartet) => {
    expect(toDateStr(verschiebe(art, von, schritt))).toBe(erwartet);
  });

  test.each<[string, string | null]>([
    ['13.05.2026', '2026-05-13'],
    [' 1.2.2026 ', '2026-02-01'],
    ['00.05.2026', null],
    ['13.05.', null],
    ['13.xx.2026', null],
    ['13-05-2026', null],
  ])('typed date %j', (text, erwartet) => {
    const d = leseDatum(text);
    expect(d && toDateStr(d)).toBe(erwartet);
  });
});
