import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import type { SeededUser } from './support/seed';
import { gruendeBetrieb, neuesProjekt, setMemberPermissions, setStatus } from './support/projects';

// The hub's guarantees on the server: drafts stay the admins', a copy comes whole or not at
// all, and a bulk change answers per project.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const NICHT_GEFUNDEN = 'Das Projekt wurde nicht gefunden.';
const NICHT_ERLAUBT = 'Diesen Statuswechsel darfst du nicht vornehmen.';

describe('draft projects', () => {
  test('are read by admins and operators only, on every read path', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Entwurf');
    const draft = await neuesProjekt(b.owner, { name: 'Geheimer Entwurf', status: 'entwurf' });
    const open = await neuesProjekt(b.owner, { name: 'Offenes Projekt' });
    expect((await b.owner.client.from('project_todos').insert({ organization_id: b.org, project_id: draft, text: 'Plan' })).error).toBeNull();

    const reads: Array<[string, (u: SeededUser) => PromiseLike<{ data: unknown; count?: number | null }>, (seen: boolean) => unknown]> = [
      ['by id', (u) => u.client.from('projects').select('id').eq('id', draft), (seen) => (seen ? [{ id: draft }] : [])],
      ['by status filter', (u) => u.client.from('projects').select('name').eq('status', 'entwurf'),
        (seen) => (seen ? [{ name: 'Geheimer Entwurf' }] : [])],
      ['by name search', (u) => u.client.from('projects').select('id').ilike('name', 'geheimer entwurf'), (seen) => (seen ? [{ id: draft }] : [])],
      ['as an embed', (u) => u.client.from('project_todos').select('text, projects(name)').eq('project_id', draft),
        (seen) => [{ text: 'Plan', projects: seen ? { name: 'Geheimer Entwurf' } : null }]],
      ['with its lists embedded', (u) => u.client.from('projects').select('id, project_todos(text)').in('id', [draft, open]).order('name'),
        (seen) => [...(seen ? [{ id: draft, project_todos: [{ text: 'Plan' }] }] : []), { id: open, project_todos: [] }]],
    ];
    for (const [who, user, seen] of [['owner', b.owner, true], ['operator', b.operator, true], ['polier', b.polier, false],
      ['member', b.member, false]] as const) {
      for (const [name, read, expected] of reads) {
        const { data } = await read(user);
        expect(data, `${who} ${name}`).toEqual(expected(seen));
      }
      const { count } = await user.client.from('projects').select('*', { count: 'exact', head: true }).eq('status', 'entwurf');
      expect(count, `${who} count`).toBe(seen ? 1 : 0);
      // No write reaches a row the caller cannot read.
      const written = await user.client.from('projects').update({ note: `von ${who}` }).eq('id', draft).select('id');
      expect(written.data ?? [], `${who} update`).toEqual(seen ? [{ id: draft }] : []);
      const copy = await user.client.rpc('duplicate_project', { p_project_id: draft });
      expect(copy.error?.message ?? null, `${who} duplicate`).toBe(seen ? null : NICHT_GEFUNDEN);
    }
  });

  test('reach no member through the change feed, also when a project becomes one', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Entwurf Live');
    const draft = await neuesProjekt(b.owner, { name: 'Entwurf', status: 'entwurf' });
    const becoming = await neuesProjekt(b.owner, { name: 'Wird Entwurf' });
    const marker = await neuesProjekt(b.owner, { name: 'Marke' });
    const feed = await listen(b.member, 'projects', `organization_id=eq.${b.org}`);
    const admin = await listen(b.admin, 'projects', `organization_id=eq.${b.org}`);
    expect((await b.owner.client.rpc('set_project_status', { p_project_id: becoming, p_status: 'entwurf' })).error).toBeNull();
    expect((await b.owner.client.from('projects').update({ note: 'neu' }).eq('id', draft)).error).toBeNull();
    expect((await b.owner.client.from('projects').update({ note: 'fertig' }).eq('id', marker)).error).toBeNull();
    await feed.next((e) => e.new?.id === marker);
    await admin.next((e) => e.new?.id === marker);
    expect(feed.events.map((e) => e.new?.id)).toEqual([marker]);
    expect(new Set(admin.events.map((e) => e.new?.id))).toEqual(new Set([becoming, draft, marker]));
  });
});

describe('duplicate_project', () => {
  test('copies fields and open lists into a new active project, never photos, diary, tags or folder', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Kopie');
    const folder = await b.owner.client.from('project_folders').insert({ organization_id: b.org, name: 'Neubau' }).select('id').single();
    const tag = await b.owner.client.from('project_tags').insert({ organization_id: b.org, name: 'Prio hoch' }).select('id').single();
    const source = await neuesProjekt(b.owner, {
      name: 'Dach Meier', client: 'Meier', address: 'Hauptstr. 1', client_phone: '0711', client_email: 'm@example.test',
      note: 'Zufahrt', gps_coordinates: 'RP 7', planned_hours: 40, folder_id: folder.data!.id,
    });
    setStatus(server, source, 'abgeschlossen');
    const o = { organization_id: b.org, project_id: source };
    for (const [table, row] of [
      ['project_todos', { ...o, text: 'Gerüst', done: true }],
      ['project_materials', { ...o, title: 'Latten', qty: 12, unit: 'm', done: true, location: 'Lager' }],
      ['project_notes', { ...o, text: 'Schlüssel beim Nachbarn' }],
      ['project_photos', { ...o, storage_path: 'a/b.jpg' }],
      ['project_protocol', { ...o, type: 'notiz', text: 'Tag 1' }],
      ['project_tag_assignments', { project_id: source, tag_id: tag.data!.id, organization_id: b.org }],
    ] as const)
      expect((await b.owner.client.from(table).insert(row)).error, table).toBeNull();

    const id = randomUUID();
    const { data, error } = await b.polier.client.rpc('duplicate_project', { p_project_id: source, p_new_id: id });
    expect(error).toBeNull();
    expect(data).toMatchObject({
      id, name: 'Dach Meier (Kopie)', status: 'aktiv', client: 'Meier', address: 'Hauptstr. 1', client_phone: '0711',
      client_email: 'm@example.test', note: 'Zufahrt', gps_coordinates: 'RP 7', folder_id: null, planned_hours: null,
      created_by: b.polier.id,
    });
    const lists = await b.owner.client.from('projects')
      .select('project_todos(id, text, done), project_materials(id, title, qty, unit, done, location), project_notes(id, text)')
      .eq('id', id).single();
    const copy = lists.data as unknown as Record<string, Array<Record<string, unknown>>>;
    expect(copy.project_todos.map(({ text, done }) => ({ text, done }))).toEqual([{ text: 'Gerüst', done: false }]);
    expect(copy.project_materials.map(({ id: _id, ...m }) => m)).toEqual([{ title: 'Latten', qty: 12, unit: 'm', done: false, location: 'Lager' }]);
    expect(copy.project_notes.map((n) => n.text)).toEqual(['Schlüssel beim Nachbarn']);
    for (const table of ['project_photos', 'project_protocol', 'project_tag_assignments']) {
      const { count } = await b.owner.client.from(table).select('*', { count: 'exact', head: true }).eq('project_id', id);
      expect(count, table).toBe(0);
    }
    // A replay of the same id answers the copy again instead of a second one.
    const again = await b.polier.client.rpc('duplicate_project', { p_project_id: source, p_new_id: id });
    expect((again.data as { id: string }).id).toBe(id);
    const { count } = await b.owner.client.from('projects').select('*', { count: 'exact', head: true }).like('name', 'Dach Meier (Kopie)');
    expect(count).toBe(1);
  });

  test('refuses the general project, foreign projects and members without the right to create', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Kopie Grenzen');
    const fremd = await gruendeBetrieb(server, 'Zimmerei Kopie Fremd');
    const source = await neuesProjekt(b.owner);
    setMemberPermissions(server, b.org, { can_create_project: false });
    const cases: Array<[SeededUser, string, string, string]> = [
      [b.owner, b.allgemein, 'P0001', NICHT_GEFUNDEN],
      [fremd.owner, source, 'P0001', NICHT_GEFUNDEN],
      [b.member, source, '42501', 'Du darfst keine Projekte anlegen.'],
    ];
    for (const [user, project, code, message] of cases) {
      const { error } = await user.client.rpc('duplicate_project', { p_project_id: project });
      expect([error?.code, error?.message]).toEqual([code, message]);
    }
    setMemberPermissions(server, b.org, { can_create_project: true });
    expect((await b.member.client.rpc('duplicate_project', { p_project_id: source })).error).toBeNull();
  });
});

describe('bulk changes', () => {
  test('status: writes what the rules allow and reports every refusal by project', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Sammel');
    const fremd = await gruendeBetrieb(server, 'Zimmerei Sammel Fremd');
    const mine = await neuesProjekt(b.member, { name: 'Eigenes' });
    const other = await neuesProjekt(b.owner, { name: 'Fremdes' });
    const draft = await neuesProjekt(b.owner, { name: 'Entwurf', status: 'entwurf' });
    const foreign = await neuesProjekt(fremd.owner);
    setMemberPermissions(server, b.org, { can_complete_project: true, only_own_projects: true });
    const ids = [mine, other, draft, foreign, b.allgemein, mine];
    const { data, error } = await b.member.client.rpc('bulk_set_project_status', { p_project_ids: ids, p_status: 'abgeschlossen' });
    expect(error).toBeNull();
    expect(data).toEqual({
      changed: [mine],
      refused: [
        { id: other, message: NICHT_ERLAUBT },
        { id: draft, message: NICHT_GEFUNDEN },
        { id: foreign, message: NICHT_GEFUNDEN },
        { id: b.allgemein, message: 'Das Projekt „Allgemein“ behält immer seinen Status.' },
      ],
    });
    const { data: rows } = await b.owner.client.from('projects').select('id, status').in('id', [mine, other, draft]).order('name');
    expect(rows).toEqual([{ id: mine, status: 'abgeschlossen' }, { id: draft, status: 'entwurf' }, { id: other, status: 'aktiv' }]);
    const unknown = await b.owner.client.rpc('bulk_set_project_status', { p_project_ids: [other], p_status: 'fertig' });
    expect(unknown.data).toEqual({ changed: [], refused: [{ id: other, message: 'Unbekannter Status „fertig“.' }] });
    const bad = await b.owner.client.rpc('bulk_set_project_status', { p_project_ids: ['kein-uuid'], p_status: 'aktiv' });
    expect(bad.error?.code).toBe('22P02');
  });

  test('folder: moves what the caller may move, refuses foreign folders as a whole', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Ordner');
    const fremd = await gruendeBetrieb(server, 'Zimmerei Ordner Fremd');
    const folder = await b.owner.client.from('project_folders').insert({ organization_id: b.org, name: 'Altbau' }).select('id').single();
    const foreignFolder = await fremd.owner.client.from('project_folders').insert({ organization_id: fremd.org, name: 'X' }).select('id').single();
    const mine = await neuesProjekt(b.member, { name: 'Eigenes' });
    const other = await neuesProjekt(b.owner, { name: 'Fremdes' });
    setMemberPermissions(server, b.org, { can_move_to_folder: true, only_own_projects: true });
    const move = (user: SeededUser, p_folder_id: string | null) =>
      user.client.rpc('bulk_move_projects', { p_project_ids: [mine, other, b.allgemein], p_folder_id });
    const { data } = await move(b.member, folder.data!.id);
    const verboten = 'Du darfst dieses Projekt nicht verschieben.';
    expect(data).toEqual({ changed: [mine], refused: [{ id: other, message: verboten }, { id: b.allgemein, message: verboten }] });
    expect((await move(b.owner, foreignFolder.data!.id)).error?.message).toBe('Der Ordner wurde nicht gefunden.');
    expect((await move(b.owner, null)).data).toEqual({ changed: [mine, other], refused: [{ id: b.allgemein, message: verboten }] });
    const { data: rows } = await b.owner.client.from('projects').select('folder_id').in('id', [mine, other]);
    expect(rows).toEqual([{ folder_id: null }, { folder_id: null }]);
  });
});
