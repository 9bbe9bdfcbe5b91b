import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../../core/loader';
import type { Eintrag } from '../store';
import { eingabeAus, leereZeile, vorschau, zeileDazu, zeilenAus, type FormZeile } from './regeln';

beforeAll(async () => {
  await loadCore();
});

const V = { start: '07:00', ende: '17:00', pause: 60 };
const z = (from: string, to: string, pause: string, site: string, projectId: string | null = null): FormZeile => ({
  ...leereZeile(V), from, to, pause, site, projectId,
});

describe('day form', () => {
  it.each([
    // top row's end, edit mode, expected from/to/pause/site of the new top row
    ['12:00', false, ['12:00', '17:00', '0', 'Halle']],
    ['17:30', false, ['17:30', '18:30', '0', 'Halle']],
    ['', false, ['07:00', '17:00', '60', 'Halle']],
    ['12:00', true, ['12:00', '17:00', '0', '']],
  ] as const)('a row added under a top row ending %j (edit %j)', (ende, bearbeiten, [from, to, pause, site]) => {
    const zeilen = [z('07:00', ende, '0', ''), z('06:00', '07:00', '0', 'Halle', 'p1')];
    const [neu, ...rest] = zeileDazu(zeilen, V, bearbeiten);
    expect([neu!.from, neu!.to, neu!.pause, neu!.site, neu!.projectId]).toEqual([from, to, pause, site, null]);
    expect(rest).toEqual(zeilen);
  });

  it('the preview sums, warns, finds gaps, unassigned rows and repeats of live entries', () => {
    const zeilen = [z('13:00', '18:30', '0', 'Rathaus', 'p1'), z('06:00', '12:00', '0', 'Lager')];
    const live = [{ from: '06:00', to: '12:00', pauseMin: '0', site: 'Lager ' } as Eintrag];
    const v = vorschau(zeilen, live, false);
    expect(v.summe).toBe(690);
    expect(v.warnung).toBe('Tagessumme: 11:30h — ungewöhnlich hoch');
    expect(v.luecken).toContain('Lücke: 12:00 – 13:00');
    expect(v.ohneProjekt).toEqual([zeilen[1]!.key]);
    expect(v.duplikat).toBe('Eintrag existiert bereits (Lager, 06:00–12:00)');
    expect(vorschau(zeilen, live, true).duplikat).toBeNull();
  });

  it('a stored sheet loaded into the form and saved again keeps its split and machines', () => {
    const dach = { categoryId: 'c1', categoryName: 'Dach', categoryColor: '#22c55e', minutes: 120 };
    const bagger = { machineId: 'm1', machineName: 'Bagger', option: 'Ganztags' };
    const gespeichert = { id: 'e1', site: 'Rathaus', projectId: 'p1', from: '07:00', to: '12:00', pauseMin: '0', note: '', taetigkeit: '', categoryId: null };
    const [mit, ohne] = zeilenAus([
      { ...gespeichert, rapport: [dach], machine_entries: [bagger] } as Eintrag,
      { ...gespeichert, id: 'e2', rapport: null, machine_entries: null } as Eintrag,
    ]).map(eingabeAus);
    expect(mit).toMatchObject({ id: 'e1', rapport: [dach], machine_entries: [bagger] });
    expect(ohne).toMatchObject({ id: 'e2', rapport: null, machine_entries: [] });
  });
});
