import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../core/loader';
import type { Project, ProjectFolder } from '../store/typen';
import { ordnerBaum, projektListe, sichtbareStatus, zeigeAllgemein, type ListenFilter } from './projektListe';

beforeAll(loadCore);

const p = (id: string, extra: Partial<Project> = {}) =>
  ({ id, name: id, client: '', address: '', status: 'aktiv', is_system_default: false, folder_id: null, createdAt: 0, ...extra }) as Project;
const f = (id: string, parent_id: string | null, position = 0): ProjectFolder => ({ id, parent_id, name: id, position, color: null, created_by: null });

const folders = [f('dach', null, 1), f('dach-nord', 'dach'), f('dach-nord-1', 'dach-nord'), f('keller', null, 0)];
const projekte = [
  p('allgemein', { is_system_default: true }),
  p('alt', { updatedAt: 10 }),
  p('neu', { updatedAt: 30, client: 'Bäckerei Huber' }),
  p('mitte', { createdAt: 20, folder_id: 'dach-nord-1' }),
  p('nord', { updatedAt: 5, folder_id: 'dach-nord', address: 'Hauptstr. 3, Ulm' }),
  p('entwurf', { status: 'entwurf', updatedAt: 40 }),
  p('fertig', { status: 'abgeschlossen', folder_id: 'dach' }),
];
const alle: ListenFilter = { sichtbar: ['entwurf', 'aktiv', 'abgeschlossen', 'archiviert'], status: 'alle', suche: '', ordnerId: null, unterordner: false };
const liste = (filter: Partial<ListenFilter>, pins: string[] = [], tagsJe = new Map<string, string[]>()) =>
  projektListe(projekte, { ...alle, ...filter }, {
    folders,
    pinnedProjectIds: pins,
    tagAssignments: [...tagsJe].flatMap(([project_id, tags]) => tags.map((tag_id) => ({ id: `${project_id}:${tag_id}`, project_id, tag_id }))),
    istAdmin: true,
  });
const ids = (filter: Partial<ListenFilter>, pins: string[] = [], tagsJe?: Map<string, string[]>) =>
  liste(filter, pins, tagsJe).projekte.map((x) => x.id);

describe('project lists', () => {
  test.each([
    ['everything but the pseudo-project, latest change first', {}, [], ['entwurf', 'neu', 'mitte', 'alt', 'nord', 'fertig']],
    ['pinned projects come first under any filter', { sichtbar: ['aktiv'] }, ['nord'], ['nord', 'neu', 'mitte', 'alt']],
    ['one status', { status: 'abgeschlossen' }, [], ['fertig']],
    ['search over name, client and address, any case', { suche: 'huber' }, [], ['neu']],
    ['search in the address', { suche: 'ULM' }, [], ['nord']],
    ['Go: the exact folder only', { ordnerId: 'dach' }, [], ['fertig']],
    ['office: the folder and all below it', { ordnerId: 'dach', unterordner: true }, [], ['mitte', 'nord', 'fertig']],
    ['a folder filter hides projects without folder', { ordnerId: 'keller', unterordner: true }, [], []],
  ] as const)('%s', (_n, filter, pins, erwartet) => {
    expect(ids(filter, [...pins])).toEqual(erwartet);
  });

  test('a project passes the tag filter with any chosen tag', () => {
    const tags = new Map([
      ['alt', ['prio']],
      ['nord', ['prio', 'dach']],
      ['neu', ['holz']],
    ]);
    expect(ids({ tagIds: ['prio', 'holz'] }, [], tags)).toEqual(['neu', 'alt', 'nord']);
  });

  test('visible statuses: Go follows see_* rights, the office hides drafts from non-admins', () => {
    const rechte = { see_entwurf: false, see_aktiv: true, see_abgeschlossen: true, see_archiviert: false };
    expect(sichtbareStatus('go', rechte, false)).toEqual(['aktiv', 'abgeschlossen']);
    expect(sichtbareStatus('office', rechte, false)).toEqual(['aktiv', 'abgeschlossen', 'archiviert']);
    expect(sichtbareStatus('office', rechte, true)).toContain('entwurf');
    expect(liste({ sichtbar: ['aktiv', 'abgeschlossen'] }).zahlen).toEqual({ aktiv: 4, abgeschlossen: 1 });
  });

  test('the general card shows only while nothing narrows the list but the active status', () => {
    expect(zeigeAllgemein({ status: 'alle', suche: '', ordnerId: null })).toBe(true);
    expect(zeigeAllgemein({ status: 'aktiv', suche: ' ', ordnerId: null })).toBe(true);
    expect(zeigeAllgemein({ status: 'abgeschlossen', suche: '', ordnerId: null })).toBe(false);
    expect(zeigeAllgemein({ status: 'alle', suche: 'x', ordnerId: null })).toBe(false);
    expect(zeigeAllgemein({ status: 'alle', suche: '', ordnerId: 'dach' })).toBe(false);
  });

  test('the folder tree lists siblings by position, children below their parent', () => {
    const baum = ordnerBaum([...folders, f('waise', 'gibt-es-nicht', 2)]);
    expect(baum.map((e) => `${e.tiefe}:${e.folder.id}`)).toEqual(['0:keller', '0:dach', '1:dach-nord', '2:dach-nord-1', '0:waise']);
  });
});
