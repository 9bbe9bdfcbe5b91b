import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import type { SeededUser } from './support/seed';
import { gruendeBetrieb, neuesProjekt, setMemberPermissions, setStatus, type Betrieb } from './support/projects';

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
        (seen) => (seen ? [{ text: 'Plan', projects: { name: 'Geheimer Entwurf' } }] : [])],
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

describe('rows of draft projects', () => {
  // A project the team worked on becomes a draft: every row hanging on it goes with it.
  async function entwurfMitZeilen(b: Betrieb) {
    const draft = await neuesProjekt(b.owner, { name: 'Wird Entwurf' });
    const open = await neuesProjekt(b.owner, { name: 'Bleibt offen' });
    const tag = await b.owner.client.from('project_tags').insert({ organization_id: b.org, name: 'Prio hoch' }).select('id').single();
    const rows: Array<[string, Record<string, unknown>]> = [
      ['project_milestones', { title: 'Richtfest' }],
      ['project_todos', { text: 'Plan' }],
      ['project_materials', { title: 'Latten' }],
      ['project_notes', { text: 'Schlüssel' }],
      ['project_wood_items', { baumart: 'Fichte' }],
      ['project_hints', { text: 'Hund' }],
      ['project_photos', { storage_path: 'a/b.jpg' }],
      ['project_protocol', { type: 'notiz', text: 'Tag 1' }],
      ['project_tag_assignments', { tag_id: tag.data!.id }],
      ['project_assignments', { user_id: b.member.id, from_date: '2026-03-02', to_date: '2026-03-06' }],
      ['rapport_categories', { name: 'Regie' }],
      ['project_status_reports', { status: 'fertig' }],
    ];
    for (const project of [draft, open]) {
      let milestone: string | undefined;
      for (const [table, row] of rows) {
        const extra = table === 'project_materials' ? { milestone_id: milestone } : {};
        const { data, error } = await b.owner.client.from(table).insert({ ...row, ...extra, organization_id: b.org, project_id: project })
          .select('id').single();
        expect(error, table).toBeNull();
        if (table === 'project_milestones') milestone = data!.id as string;
      }
    }
    for (const user of [b.admin, b.operator, b.polier, b.member])
      for (const project of [draft, open])
        expect((await user.client.from('user_pinned_projects').insert({ organization_id: b.org, user_id: user.id, project_id: project })).error).toBeNull();
    expect((await b.owner.client.rpc('set_project_status', { p_project_id: draft, p_status: 'entwurf' })).error).toBeNull();
    return { draft, open, tag: tag.data!.id as string, tables: [...rows.map(([table]) => table), 'user_pinned_projects'] };
  }

  test('are read by admins only, by filter, count, or-tree, embed and as written rows', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Kinder');
    const { draft, open, tag, tables } = await entwurfMitZeilen(b);
    for (const [who, user, seen] of [['admin', b.admin, true], ['operator', b.operator, true], ['polier', b.polier, false],
      ['member', b.member, false]] as const) {
      for (const table of tables) {
        const byProject = await user.client.from(table).select('project_id').eq('project_id', draft);
        expect(byProject.data?.length, `${who} ${table} by project`).toBe(seen ? 1 : 0);
        const { count } = await user.client.from(table).select('*', { count: 'exact', head: true }).in('project_id', [draft, open]);
        expect(count, `${who} ${table} count`).toBe(seen ? 2 : 1);
        const either = await user.client.from(table).select('project_id').or(`project_id.eq.${draft},project_id.eq.${open}`);
        expect(either.data?.map((r) => r.project_id).sort(), `${who} ${table} or`).toEqual(seen ? [draft, open].sort() : [open]);
      }
      const embedded = await user.client.from('project_tags').select('project_tag_assignments(project_id)').eq('id', tag).single();
      expect(embedded.data?.project_tag_assignments?.map((a) => a.project_id).sort(), `${who} embed`)
        .toEqual(seen ? [draft, open].sort() : [open]);
      const milestones = await user.client.from('project_materials').select('title, project_milestones(title)').eq('project_id', draft);
      expect(milestones.data, `${who} embedded parent`).toEqual(seen ? [{ title: 'Latten', project_milestones: { title: 'Richtfest' } }] : []);
    }
    // Writes meet no hidden row and set no reference to a hidden project.
    for (const [who, user, seen] of [['polier', b.polier, false], ['member', b.member, false], ['admin', b.admin, true]] as const) {
      const changed = await user.client.from('project_todos').update({ done: true }).eq('project_id', draft).select('id');
      expect(changed.data?.length ?? 0, `${who} update`).toBe(seen ? 1 : 0);
      const added = await user.client.from('project_todos').insert({ organization_id: b.org, project_id: draft, text: who });
      expect(added.error?.code ?? null, `${who} insert`).toBe(seen ? null : '42501');
    }
  });

  test('reach no member through the change feed', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Kinder Live');
    const { draft, open } = await entwurfMitZeilen(b);
    const feed = await listen(b.member, 'project_todos', `organization_id=eq.${b.org}`);
    const admin = await listen(b.admin, 'project_todos', `organization_id=eq.${b.org}`);
    for (const project of [draft, open])
      expect((await b.owner.client.from('project_todos').update({ done: true }).eq('project_id', project)).error).toBeNull();
    await feed.next((e) => e.new?.project_id === open);
    await admin.next((e) => e.new?.project_id === open);
    expect(feed.events.map((e) => e.new?.project_id)).toEqual([open]);
    expect(admin.events.map((e) => e.new?.project_id)).toEqual([draft, open]);
  });

  test('creating or moving into a draft answers the row only to admins', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Anlage Entwurf');
    for (const [who, user, seen] of [['admin', b.admin, true], ['polier', b.polier, false], ['member', b.member, false]] as const) {
      const id = randomUUID();
      const created = await user.client.rpc('create_project', { p_project: { id, name: `Entwurf ${who}`, status: 'entwurf' } });
      expect(created.error, who).toBeNull();
      expect((created.data as { id?: string } | null)?.id ?? null, `${who} created`).toBe(seen ? id : null);
      const replay = await user.client.rpc('create_project', { p_project: { id, name: `Entwurf ${who}`, status: 'entwurf' } });
      expect((replay.data as { id?: string } | null)?.id ?? null, `${who} replay`).toBe(seen ? id : null);
      const template = await user.client.rpc('apply_project_template', { p_project_id: id, p_template_id: randomUUID() });
      expect(template.error?.message, `${who} template`).toBe(seen ? 'Die Vorlage wurde nicht gefunden.' : NICHT_GEFUNDEN);
    }
    const active = await neuesProjekt(b.owner, { name: 'Bald Entwurf' });
    const moved = await b.polier.client.rpc('set_project_status', { p_project_id: active, p_status: 'entwurf' });
    expect([moved.error, moved.data]).toEqual([null, null]);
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
