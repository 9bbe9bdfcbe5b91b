import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../core/loader';
import { isUuid } from '../../core/projects';
import { ausCache, fuerCache, projektAusZeile, type ProjektMitListen } from './abbildung';
import { teileAenderung, zurueckrollen } from './aenderung';
import { hinweisPlan, listenPlan, vergibIds } from './listen';
import { KEINE_BERECHTIGUNG, KEINE_VERBINDUNG, fehlerAus } from './schreibFehler';
import type { HintItem, MaterialItem, Project, TodoItem } from './typen';
import { uid } from './uid';

beforeAll(loadCore);

const U = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const k = { organizationId: 'org', projectId: 'p1' };

const zeile = (extra: Partial<ProjektMitListen> = {}) =>
  ({
    id: 'p1',
    organization_id: 'org',
    created_by: 'chef',
    name: 'Dach Müller',
    address: null,
    client: null,
    client_phone: null,
    client_email: null,
    client_contact_id: null,
    status: 'aktiv',
    phase: null,
    note: null,
    progress: null,
    budget: '1200.5',
    billing_rate: null,
    planned_hours: 'x',
    area_m2: 80,
    gps_coordinates: '',
    default_machines: [],
    is_system_default: null,
    folder_id: null,
    planned_start: null,
    planned_end: null,
    baseline_start: null,
    baseline_end: null,
    archived_at: null,
    archived_photo_count: null,
    archived_doc_count: null,
    archived_storage_bytes: null,
    created_at: '2024-03-01T10:00:00Z',
    updated_at: null,
    deleted_at: null,
    deleted_by: null,
    ...extra,
  }) as unknown as ProjektMitListen;

describe('rows become store objects', () => {
  test('project columns take their defaults; numbers are read or null', () => {
    const p = projektAusZeile(zeile());
    expect(p).toMatchObject({
      address: '',
      client: '',
      note: '',
      progress: 0,
      budget: 1200.5,
      planned_hours: null,
      area_m2: 80,
      gps_coordinates: null,
      default_machines: null,
      is_system_default: false,
      archived_storage_bytes: 0,
      createdAt: Date.parse('2024-03-01T10:00:00Z'),
      createdBy: 'chef',
    });
    expect('updatedAt' in p).toBe(false);
    expect(projektAusZeile(zeile({ updated_at: '2024-03-02T08:00:00Z' })).updatedAt).toBe(Date.parse('2024-03-02T08:00:00Z'));
  });

  test('embedded lists are mapped with their defaults, oldest first', () => {
    const p = projektAusZeile(
      zeile({
        project_todos: [
          { id: 'b', text: 'Zwei', done: null, created_at: '2024-03-02T00:00:00Z' },
          { id: 'a', text: 'Eins', done: true, created_at: '2024-03-01T00:00:00Z' },
        ],
        project_materials: [{ id: 'm', title: 'Latten', qty: '12', unit: null, done: null, location: null, created_at: '2024-03-01T00:00:00Z' }],
        project_wood_items: [{ id: 'w', baumart: 'Fichte', stueckzahl: null, festmeter: null, note: null, created_at: '2024-03-01T00:00:00Z' }],
      } as unknown as Partial<ProjektMitListen>),
    );
    expect(p.todos.map((t) => [t.text, t.done])).toEqual([
      ['Eins', true],
      ['Zwei', false],
    ]);
    expect(p.material[0]).toMatchObject({ qty: 12, unit: 'Stk', done: false, location: 'benötigt', articleId: null });
    expect(p.wood[0]).toMatchObject({ stueckzahl: 1, festmeter: 0, note: '', staerke_cm: null });
  });

  test('the cache keeps no photo addresses; read back, photos count as synced', () => {
    const p = projektAusZeile(zeile());
    p.photos = [
      {
        id: 'f',
        projectId: 'p1',
        localUri: 'blob:x',
        storagePath: 'org/p1/f.jpg',
        remoteUrl: 'https://signed',
        syncStatus: 'pending',
        createdBy: null,
        createdAt: 0,
        fileSize: 1,
        note: '',
        folderId: null,
      },
    ];
    const gespeichert = fuerCache([p]);
    expect(gespeichert[0].photos[0]).toMatchObject({ localUri: null, remoteUrl: null, syncStatus: 'pending' });
    expect(ausCache(gespeichert)[0].photos[0].syncStatus).toBe('synced');
    expect(p.photos[0].localUri).toBe('blob:x');
  });
});

const todo = (id: string, text: string, done = false): TodoItem => ({ id, text, done, createdAt: 0 });
const material = (id: string, extra: Partial<MaterialItem> = {}): MaterialItem => ({
  id,
  title: 'Schrauben',
  qty: 1,
  unit: 'Stk',
  done: false,
  location: 'benötigt',
  articleId: null,
  milestoneId: null,
  createdAt: 0,
  createdBy: null,
  ...extra,
});
const hinweis = (id: string, text: string): HintItem => ({ id, text, createdBy: null, createdByName: '', createdAt: 0 });

describe('child lists: ids and what a change writes', () => {
  test('device-made ids become uuids once; uuids stay', () => {
    const { liste, ersetzt } = vergibIds([todo('t_1_abcdef', 'neu'), todo(U(1), 'alt'), todo('t_1_abcdef', 'doppelt')], uid);
    expect(liste[1].id).toBe(U(1));
    expect(isUuid(liste[0].id)).toBe(true);
    expect(liste[2].id).toBe(liste[0].id);
    expect([...ersetzt.keys()]).toEqual(['t_1_abcdef']);
  });

  test.each([
    ['a new to-do is written', [todo(U(1), 'a')], [todo(U(1), 'a'), todo(U(2), 'b')], [U(2)], []],
    ['ticking off writes the row', [todo(U(1), 'a')], [todo(U(1), 'a', true)], [U(1)], []],
    ['an unchanged list writes nothing', [todo(U(1), 'a')], [todo(U(1), 'a')], [], []],
    ['a removed uuid is deleted', [todo(U(1), 'a'), todo(U(2), 'b')], [todo(U(1), 'a')], [], [U(2)]],
    ['a removed device id is not deleted', [todo('t_5_zzzzzz', 'offline')], [], [], []],
    ['without a previous list nothing is deleted', null, [todo(U(1), 'a')], [U(1)], []],
  ] as const)('%s', (_n, vorher, nachher, upsert, remove) => {
    const plan = listenPlan('todos', vorher, nachher, k);
    expect(plan.upsert.map((r) => r.id)).toEqual(upsert);
    expect(plan.remove).toEqual(remove);
  });

  test('material rows: an absent location equals "benötigt"; rows never name an author (the server keeps it)', () => {
    const vorher = [material(U(1), { location: undefined as unknown as string, createdBy: 'kollege' })];
    expect(listenPlan('material', vorher, [material(U(1), { createdBy: 'kollege' })], k).upsert).toEqual([]);
    const plan = listenPlan('material', vorher, [material(U(1), { qty: 3, createdBy: 'kollege' }), material(U(2))], k);
    expect(plan.upsert.map((r) => [r.id, r.qty, r.location, r.project_id, r.organization_id, 'created_by' in r])).toEqual([
      [U(1), 3, 'benötigt', 'p1', 'org', false],
      [U(2), 1, 'benötigt', 'p1', 'org', false],
    ]);
  });

  test('hints: new ones inserted, changed ones updated, removed uuids soft-deleted one by one', () => {
    const vorher = [hinweis(U(1), 'Helm'), hinweis(U(2), 'Gerüst'), hinweis('t_1_offlin', 'weg')];
    const plan = hinweisPlan(vorher, [hinweis(U(1), 'Helm tragen'), hinweis(U(3), 'Strom aus')], k);
    expect(plan.insert).toEqual([{ id: U(3), organization_id: 'org', project_id: 'p1', text: 'Strom aus' }]);
    expect(plan.update).toEqual([{ id: U(1), text: 'Helm tragen' }]);
    expect(plan.remove).toEqual([U(2)]);
    // An empty new list removes exactly the known hints, never more.
    expect(hinweisPlan(null, [], k).remove).toEqual([]);
  });
});

describe('changes: split by how they are written, rolled back when refused', () => {
  test('fields go together, the status alone, an empty machine list as null', () => {
    const todos = [todo(U(1), 'a')];
    const t = teileAenderung({ name: 'Neu', status: 'abgeschlossen', default_machines: [], todos, updatedAt: 5 });
    expect(t.spalten).toEqual({ name: 'Neu', default_machines: null });
    expect(t.status).toBe('abgeschlossen');
    expect(t.listen.todos).toBe(todos);
    expect(teileAenderung({ todos }).spalten).toEqual({});
  });

  test('a rollback restores what the refused write set, not what changed since', () => {
    const vorher = { name: 'Alt', note: 'alt', status: 'aktiv' } as Project;
    const gesetzt = { name: 'Neu', note: 'neu' };
    const jetzt = { ...vorher, ...gesetzt, note: 'später' } as Project;
    expect(zurueckrollen(jetzt, vorher, gesetzt)).toMatchObject({ name: 'Alt', note: 'später', status: 'aktiv' });
    const unberuehrt = { ...vorher } as Project;
    expect(zurueckrollen(unberuehrt, vorher, gesetzt)).toBe(unberuehrt);
  });

  test.each([
    ['no answer', { error: { message: 'TypeError: Failed to fetch' }, status: 0 }, true, KEINE_VERBINDUNG],
    ['a refusal keeps the server text', { error: { message: 'Diesen Statuswechsel darfst du nicht vornehmen.' }, status: 403 }, false, 'Diesen Statuswechsel darfst du nicht vornehmen.'],
    ['an update that touched no row', { error: null, status: 200, data: [] }, true, KEINE_BERECHTIGUNG],
    ['an insert without rows back is fine', { error: null, status: 201, data: null }, true, null],
  ] as const)('%s', (_n, antwort, zeilenErwartet, text) => {
    expect(fehlerAus(antwort, zeilenErwartet)?.message ?? null).toBe(text);
  });
});
