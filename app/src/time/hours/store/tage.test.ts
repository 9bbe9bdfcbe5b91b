import { describe, expect, it } from 'vitest';
import { aenderungsSpalten, aenderungsZeilen, baueTage, cacheMitTag, cacheName, ersetzeTag, ohneEintrag, pauseZahl, tageFuerProjekt } from './tage';
import type { StundenZeile } from './typen';

const zeile = (id: string, date: string, extra: Partial<StundenZeile> = {}): StundenZeile => ({
  id, organization_id: 'o', user_id: 'u1', project_id: null, date, from_time: '07:00', to_time: '12:00', pause_min: 0,
  site: 'Werk', note: '', taetigkeit: '', category_id: null, rapport: null, machine_entries: null, created_by: 'u1',
  modified_by: null, modified_at: null, ...extra,
});

describe('saved days', () => {
  const namen = new Map([['u1', 'Anna'], ['u2', 'Bert']]);
  const tage = baueTage(
    [
      zeile('b', '2026-05-02', { project_id: 'p1', user_id: 'u2', profiles: null, rapport: [] }),
      zeile('a', '2026-05-31', { profiles: { name: 'Anna Profil' } }),
      zeile('c', '2026-05-02', { created_by: 'u2', pause_min: 30 }),
    ],
    namen,
  );

  it('groups by date, newest day first, keeps the backend order inside a day and resolves names', () => {
    expect(tage.map((t) => [t.id, t.entries.map((e) => e.id)])).toEqual([['2026-05-31', ['a']], ['2026-05-02', ['b', 'c']]]);
    expect(tage[0]!.date).toEqual(new Date(2026, 4, 31));
    const [b, c] = tage[1]!.entries;
    expect([tage[0]!.entries[0]!.userName, b!.userName, c!.createdByName]).toEqual(['Anna Profil', 'Bert', 'Bert']);
    expect([c!.pauseMin, b!.rapport]).toEqual(['30', null]);
  });

  it('replaces, inserts in date order and drops emptied days', () => {
    const eintrag = tage[1]!.entries[0]!;
    expect(ersetzeTag(tage, '2026-05-10', [eintrag]).map((t) => t.id)).toEqual(['2026-05-31', '2026-05-10', '2026-05-02']);
    expect(ersetzeTag(tage, '2026-06-01', [eintrag]).map((t) => t.id)[0]).toBe('2026-06-01');
    expect(ersetzeTag(tage, '2026-04-01', [eintrag]).map((t) => t.id).at(-1)).toBe('2026-04-01');
    expect(ersetzeTag(tage, '2026-05-31', []).map((t) => t.id)).toEqual(['2026-05-02']);
    expect(ohneEintrag(tage, 'a').map((t) => t.id)).toEqual(['2026-05-02']);
    expect(tageFuerProjekt(tage, 'p1').map((t) => [t.id, t.entries.length])).toEqual([['2026-05-02', 1]]);
  });

  it('caches a saved sheet in front of the other dates', () => {
    const alt = [zeile('x', '2026-05-02'), zeile('y', '2026-05-03')];
    expect(cacheMitTag(alt, '2026-05-02', [zeile('n', '2026-05-02')]).map((z) => z.id)).toEqual(['n', 'y']);
    expect([cacheName(true, 'u2'), cacheName(false, null)]).toEqual(['time_entries:admin:u2', 'time_entries:user:self']);
  });
});

describe('writes', () => {
  it.each([
    ['30', 30], ['45 min', 45], [' 15', 15], ['', 0], ['abc', 0], [undefined, 0], [60, 60], [12.7, 12], [Number.NaN, 0],
  ])('pause %j counts as %i', (pause, minuten) => expect(pauseZahl(pause as string)).toBe(minuten));

  it('an edit sends only the given fields, empty links and lists as null', () => {
    expect(aenderungsSpalten({ from: '08:00', pauseMin: '15 min', projectId: '', categoryId: '', rapport: [] })).toEqual({
      from_time: '08:00', pause_min: 15, project_id: null, category_id: null, rapport: null,
    });
    expect(aenderungsSpalten({ userId: 'u2', site: 'Rathaus' })).toEqual({ user_id: 'u2', site: 'Rathaus' });
  });

  it('change rows read as the history lines', () => {
    expect(aenderungsZeilen({ from: '07:00', pauseMin: 30, note: 'a', site: '' }, { from: '08:00', pauseMin: 45, note: 'b', site: 'Rathaus' })).toEqual([
      'Von: 07:00 → 08:00', 'Pause: 30 → 45', 'Projekt: — → Rathaus', 'Notiz geändert',
    ]);
    expect(aenderungsZeilen({}, { to: '17:00', taetigkeit: 'Dach' })).toEqual(['Bis: — → 17:00', 'Tätigkeit geändert']);
  });
});
