import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { listen } from './support/realtime';
import type { SeededUser } from './support/seed';
import { anzahl, gruendeBetrieb, neuesProjekt, setMemberPermissions, type Betrieb } from './support/projects';

// Who reads and writes which parts of the project store: masks, member rights, references
// across organisations, the folder tree.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const CONTACT = [
  ['client', 'show_project_client'], ['address', 'show_project_address'],
  ['client_phone', 'show_project_phone'], ['client_email', 'show_project_email'],
] as const;

type Outcome = { error: { code: string } | null; data: unknown };

describe('contact data of projects', () => {
  test('is null for members without the matching show right on select, filter, order, embed, feed and answers', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Masken');
    // Contact values and names sort in opposite directions, so the order shows which one was used.
    const a = await neuesProjekt(b.owner, { name: 'A', client: 'Zett', address: 'Zweg 9', client_phone: '09', client_email: 'z@x.test' });
    const z = await neuesProjekt(b.owner, { name: 'Z', client: 'Ahorn', address: 'Aweg 1', client_phone: '01', client_email: 'a@x.test' });
    await b.owner.client.from('project_todos').insert({ organization_id: b.org, project_id: a, text: 'Aufmaß' });
    const values: Record<string, string> = { client: 'Zett', address: 'Zweg 9', client_phone: '09', client_email: 'z@x.test' };

    for (const [column, right] of CONTACT) {
      setMemberPermissions(server, b.org, { [right]: false });
      const cases: Array<[string, SeededUser, boolean]> = [
        ['member without the right', b.member, false], ['polier', b.polier, true],
        ['admin', b.admin, true], ['operator', b.operator, true],
      ];
      for (const [name, viewer, sees] of cases) {
        const label = `${column}, ${name}`;
        const row = await viewer.client.from('projects').select(column).eq('id', a).single();
        expect((row.data as Record<string, unknown>)[column], `${label}: select`).toBe(sees ? values[column] : null);
        const filtered = await viewer.client.from('projects').select('id').eq(column, values[column]);
        expect(filtered.data?.length, `${label}: filter`).toBe(sees ? 1 : 0);
        const counted = await viewer.client.from('projects').select('*', { count: 'exact', head: true }).in('id', [a, z]).like(column, '%');
        expect(counted.count, `${label}: count`).toBe(sees ? 2 : 0);
        const ordered = await viewer.client.from('projects').select('name').in('id', [a, z]).order(column).order('name');
        expect(ordered.data?.map((r) => r.name), `${label}: order`).toEqual(sees ? ['Z', 'A'] : ['A', 'Z']);
        const embedded = await viewer.client.from('project_todos').select(`projects(${column})`).eq('project_id', a).single();
        expect((embedded.data?.projects as unknown as Record<string, unknown>)[column], `${label}: embed`).toBe(sees ? values[column] : null);
        const written = await viewer.client.from('projects').update({ note: 'gesehen' }).eq('id', a).select(column).single();
        expect((written.data as Record<string, unknown>)[column], `${label}: update answer`).toBe(sees ? values[column] : null);
      }
      const feeds = await Promise.all([b.member, b.polier].map((viewer) => listen(viewer, 'projects', `id=eq.${a}`)));
      await b.owner.client.from('projects').update({ note: `Feed ${column}` }).eq('id', a);
      for (const [i, sees] of [false, true].entries()) {
        const event = await feeds[i].next((e) => e.new?.note === `Feed ${column}`, 5000);
        expect(event.new[column], `${column}: feed`).toBe(sees ? values[column] : null);
        await feeds[i].channel.unsubscribe();
      }
      const created = await b.member.client.rpc('create_project', { p_project: { name: 'Eigen', [column]: 'geheim' } });
      expect((created.data as Record<string, unknown>)[column], `${column}: create answer`).toBeNull();
      // The other contact columns stay readable.
      const others = await b.member.client.from('projects').select('client, address, client_phone, client_email').eq('id', a).single();
      for (const [other] of CONTACT) if (other !== column) expect((others.data as Record<string, unknown>)[other]).toBe(values[other]);
    }
  });
});

describe('member rights on projects', () => {
  test('decide which columns a member writes, narrowed to own projects by only_own_projects', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Bearbeiten');
    const folder = (await b.owner.client.from('project_folders').insert({ organization_id: b.org, name: 'Ordner' }).select('id').single()).data!.id;
    const now = () => new Date().toISOString();
    type Case = [name: string, who: 'member' | 'polier', rights: Record<string, boolean>, own: boolean, change: () => Record<string, unknown>, allowed: boolean];
    const cases: Case[] = [
      ['edit by default', 'member', {}, false, () => ({ name: 'Neu' }), true],
      ['edit without the right', 'member', { can_edit_project: false }, false, () => ({ name: 'Neu' }), false],
      ['edit a colleague’s project, only own', 'member', { only_own_projects: true }, false, () => ({ note: 'x' }), false],
      ['edit an own project, only own', 'member', { only_own_projects: true }, true, () => ({ note: 'x' }), true],
      ['move without the right', 'member', {}, false, () => ({ folder_id: folder }), false],
      ['move with the right', 'member', { can_move_to_folder: true }, false, () => ({ folder_id: folder }), true],
      ['move a colleague’s, only own', 'member', { can_move_to_folder: true, only_own_projects: true }, false, () => ({ folder_id: folder }), false],
      ['delete without the right', 'member', {}, false, () => ({ deleted_at: now() }), false],
      ['delete with the right', 'member', { can_delete_project: true }, true, () => ({ deleted_at: now() }), true],
      ['edit and move at once, move right missing', 'member', {}, false, () => ({ name: 'Neu', folder_id: folder }), false],
      ['polier: everything at once', 'polier', { can_edit_project: false }, false, () => ({ name: 'Neu', folder_id: folder, deleted_at: now() }), true],
    ];
    for (const [name, who, rights, own, change, allowed] of cases) {
      setMemberPermissions(server, b.org, rights);
      const project = await neuesProjekt(own ? b.member : b.owner, { name: 'Alt' });
      const values = change();
      const read = async () => (await b.owner.client.from('projects').select(Object.keys(values).join(', ')).eq('id', project).single()).data as Record<string, unknown>;
      const before = await read();
      await b[who].client.from('projects').update(values).eq('id', project);
      const after = await read();
      expect(Object.keys(values).map((k) => after[k] !== before[k]), name).toEqual(Object.keys(values).map(() => allowed));
    }
    // Real deletes come only from the trash purge.
    const kept = await neuesProjekt(b.owner);
    const hard = await b.owner.client.from('projects').delete().eq('id', kept).select();
    expect(hard.data ?? []).toEqual([]);
    expect(await anzahl(b, 'projects', 'id', kept)).toBe(1);
    const deleted = await b.owner.client.from('projects').select('deleted_by').not('deleted_at', 'is', null).limit(1).single();
    expect(deleted.data?.deleted_by).not.toBeNull();
  });

  test('hints are written by admins, poliers and members with can_edit_hints, and only soft-deleted', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Hinweise');
    const colleague = await neuesProjekt(b.owner, { name: 'Fremdes' });
    const own = await neuesProjekt(b.member, { name: 'Eigenes' });
    const cases: Array<[string, SeededUser, Record<string, boolean>, string, boolean]> = [
      ['member by default', b.member, {}, colleague, false],
      ['member with the right', b.member, { can_edit_hints: true }, colleague, true],
      ['member, only own, colleague’s project', b.member, { can_edit_hints: true, only_own_projects: true }, colleague, false],
      ['member, only own, own project', b.member, { can_edit_hints: true, only_own_projects: true }, own, true],
      ['polier', b.polier, {}, colleague, true],
      ['operator', b.operator, {}, colleague, true],
    ];
    for (const [name, user, rights, project, allowed] of cases) {
      setMemberPermissions(server, b.org, rights);
      const text = `Hinweis: ${name}`;
      const { error } = await user.client.from('project_hints').insert({ organization_id: b.org, project_id: project, text });
      expect(error?.code ?? null, name).toBe(allowed ? null : '42501');
      expect(await anzahl(b, 'project_hints', 'text', text), name).toBe(allowed ? 1 : 0);
    }
    const hint = (await b.owner.client.from('project_hints').select('id').limit(1).single()).data!.id;
    const hard = await b.owner.client.from('project_hints').delete().eq('id', hint).select();
    expect(hard.data ?? []).toEqual([]);
    const soft = await b.polier.client.from('project_hints').update({ deleted_at: new Date().toISOString() }).eq('id', hint).select('deleted_by').single();
    expect(soft.data?.deleted_by).toBe(b.polier.id);
  });

  test('notes follow can_edit_project, to-dos stay open to everyone', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Notizen');
    const colleague = await neuesProjekt(b.owner, { name: 'Fremdes' });
    const own = await neuesProjekt(b.member, { name: 'Eigenes' });
    const cases: Array<[string, Record<string, boolean>, string, boolean]> = [
      ['by default', {}, colleague, true],
      ['without can_edit_project', { can_edit_project: false }, colleague, false],
      ['only own, colleague’s project', { only_own_projects: true }, colleague, false],
      ['only own, own project', { only_own_projects: true }, own, true],
    ];
    for (const [name, rights, project, allowed] of cases) {
      setMemberPermissions(server, b.org, rights);
      const text = `Notiz: ${name}`;
      const { error } = await b.member.client.from('project_notes').insert({ organization_id: b.org, project_id: project, text });
      expect(error?.code ?? null, name).toBe(allowed ? null : '42501');
      expect(await anzahl(b, 'project_notes', 'text', text), name).toBe(allowed ? 1 : 0);
      const todo = await b.member.client.from('project_todos').insert({ organization_id: b.org, project_id: project, text });
      expect(todo.error, name).toBeNull();
    }
  });

  test('tags: kept by admins and poliers, assigned once per project with can_assign_tags', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Schlagworte');
    const project = await neuesProjekt(b.owner);
    expect((await b.member.client.from('project_tags').insert({ organization_id: b.org, name: 'Eilig' })).error?.code).toBe('42501');
    const tag = (await b.polier.client.from('project_tags').insert({ organization_id: b.org, name: 'Eilig' }).select('id, color').single()).data!;
    expect(tag.color).toBe('#e53e3e');
    const assign = () => b.member.client.from('project_tag_assignments').insert({ organization_id: b.org, project_id: project, tag_id: tag.id });
    expect((await assign()).error).toBeNull();
    expect((await assign()).error?.code).toBe('23505');
    setMemberPermissions(server, b.org, { can_assign_tags: false });
    const removed = await b.member.client.from('project_tag_assignments').delete().eq('project_id', project).select();
    expect(removed.data ?? []).toEqual([]);
    setMemberPermissions(server, b.org, {});
    expect((await b.member.client.from('project_tag_assignments').delete().eq('project_id', project).select()).data?.length).toBe(1);
  });

  test('pins are the person’s own', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Pins');
    const project = await neuesProjekt(b.owner);
    const pin = (user: SeededUser, userId = user.id) =>
      user.client.from('user_pinned_projects').insert({ user_id: userId, project_id: project, organization_id: b.org });
    expect((await pin(b.member)).error).toBeNull();
    expect((await pin(b.member)).error?.code).toBe('23505');
    const again = await b.member.client.from('user_pinned_projects')
      .upsert({ user_id: b.member.id, project_id: project, organization_id: b.org }, { onConflict: 'user_id,project_id' });
    expect(again.error).toBeNull();
    expect((await pin(b.owner, b.kollege.id)).error?.code).toBe('42501');
    expect((await b.owner.client.from('user_pinned_projects').select('*')).data).toEqual([]);
    expect((await b.owner.client.from('user_pinned_projects').delete().eq('project_id', project).select()).data ?? []).toEqual([]);
    const mine = await b.member.client.from('user_pinned_projects').select('user_id, project_id').order('pinned_at', { ascending: false });
    expect(mine.data).toEqual([{ user_id: b.member.id, project_id: project }]);
  });
});

describe('references across organisations', () => {
  test('are refused on every table of the store and store nothing', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Eigen');
    const f = await gruendeBetrieb(server, 'Zimmerei Fremd');
    const project = await neuesProjekt(b.owner);
    const foreignProject = await neuesProjekt(f.owner);
    const row = async (user: SeededUser, table: string, values: Record<string, unknown>) =>
      (await user.client.from(table).insert(values).select('id').single()).data!.id as string;
    const tag = await row(b.owner, 'project_tags', { organization_id: b.org, name: 'Eigen' });
    const foreignTag = await row(f.owner, 'project_tags', { organization_id: f.org, name: 'Fremd' });
    const foreignFolder = await row(f.owner, 'project_folders', { organization_id: f.org, name: 'Fremd' });
    const folder = await row(b.owner, 'project_folders', { organization_id: b.org, name: 'Eigen' });

    const own = { organization_id: b.org };
    const cases: Array<[string, () => PromiseLike<Outcome>]> = [
      ['tag of another organisation', () => b.owner.client.from('project_tag_assignments').insert({ ...own, project_id: project, tag_id: foreignTag })],
      ['tag on a foreign project', () => b.owner.client.from('project_tag_assignments').insert({ ...own, project_id: foreignProject, tag_id: tag })],
      ['project into a foreign folder', () => b.owner.client.from('projects').update({ folder_id: foreignFolder }).eq('id', project)],
      ['folder under a foreign parent', () => b.owner.client.from('project_folders').insert({ ...own, name: 'Unter', parent_id: foreignFolder })],
      ['folder moved under a foreign parent', () => b.owner.client.from('project_folders').update({ parent_id: foreignFolder }).eq('id', folder)],
      ['pin on a foreign project', () => b.owner.client.from('user_pinned_projects').insert({ ...own, user_id: b.owner.id, project_id: foreignProject })],
      ['to-do on a foreign project', () => b.owner.client.from('project_todos').insert({ ...own, project_id: foreignProject, text: 'x' })],
      ['material on a foreign project', () => b.owner.client.from('project_materials').insert({ ...own, project_id: foreignProject, title: 'x' })],
      ['hint on a foreign project', () => b.owner.client.from('project_hints').insert({ ...own, project_id: foreignProject, text: 'x' })],
      ['milestone on a foreign project', () => b.owner.client.from('project_milestones').insert({ ...own, project_id: foreignProject, title: 'x' })],
      ['assignment on a foreign project', () => b.owner.client.from('project_assignments').insert({ ...own, project_id: foreignProject, user_id: b.member.id, from_date: '2026-05-04', to_date: '2026-05-08' })],
      ['assignment of a foreign person', () => b.owner.client.from('project_assignments').insert({ ...own, project_id: project, user_id: f.member.id, from_date: '2026-05-04', to_date: '2026-05-08' })],
      ['row in a foreign organisation', () => b.owner.client.from('project_notes').insert({ organization_id: f.org, project_id: foreignProject, text: 'x' })],
      ['template for a foreign organisation', () => b.owner.client.from('project_templates').insert({ organization_id: f.org, name: 'x' })],
    ];
    for (const [name, attempt] of cases) expect((await attempt()).error?.code, name).toBe('42501');

    for (const [betrieb, table] of [[b, 'project_tag_assignments'], [b, 'user_pinned_projects'], [b, 'project_todos'],
      [b, 'project_materials'], [b, 'project_hints'], [b, 'project_milestones'], [b, 'project_assignments'],
      [f, 'project_notes'], [f, 'project_templates'], [f, 'project_tag_assignments']] as const)
      expect(await anzahl(betrieb, table, 'organization_id', betrieb.org), table).toBe(0);
    expect(await anzahl(b, 'project_folders', 'organization_id', b.org)).toBe(1);
    expect((await b.owner.client.from('projects').select('folder_id').eq('id', project).single()).data?.folder_id).toBeNull();
  });
});

describe('the folder tree', () => {
  async function chain(b: Betrieb, length: number): Promise<string[]> {
    const ids: string[] = [];
    for (let i = 0; i < length; i++) {
      const { data, error } = await b.owner.client.from('project_folders')
        .insert({ organization_id: b.org, name: `Ebene ${i}`, parent_id: ids.at(-1) ?? null, position: 0 }).select('id').single();
      expect(error).toBeNull();
      ids.push(data!.id);
    }
    return ids;
  }

  test('never closes a cycle, however long', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Ordner');
    const [a, bb, , , e] = await chain(b, 5);
    const cases: Array<[string, string, string | null, boolean]> = [
      ['own parent', a, a, false],
      ['two folders', a, bb, false],
      ['five folders', a, e, false],
      ['deeper folder to the top', e, null, true],
      ['back under a sibling', e, bb, true],
    ];
    for (const [name, folder, parent, allowed] of cases) {
      const { error } = await b.polier.client.from('project_folders').update({ parent_id: parent }).eq('id', folder);
      expect(error?.code ?? null, name).toBe(allowed ? null : '42501');
      const stored = await b.owner.client.from('project_folders').select('parent_id').eq('id', folder).single();
      if (!allowed) expect(stored.data?.parent_id ?? null, name).not.toBe(parent);
    }
    const self = randomUUID();
    const inserted = await b.owner.client.from('project_folders').insert({ id: self, organization_id: b.org, name: 'Selbst', parent_id: self });
    expect(inserted.error?.code).toBe('42501');
    const member = await b.member.client.from('project_folders').insert({ organization_id: b.org, name: 'Mitarbeiter' });
    expect(member.error?.code).toBe('42501');
  });

  test('deleting a folder lifts its sub-folders to the top and takes projects out of it, nothing else', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Ordner löschen');
    const [top, middle, bottom] = await chain(b, 3);
    const project = await neuesProjekt(b.owner, { folder_id: middle });
    const removed = await b.owner.client.from('project_folders').delete().eq('id', middle).select('id');
    expect(removed.data).toEqual([{ id: middle }]);
    const folders = await b.owner.client.from('project_folders').select('id, parent_id').order('name');
    expect(folders.data).toEqual([{ id: top, parent_id: null }, { id: bottom, parent_id: null }]);
    const moved = await b.owner.client.from('projects').select('folder_id, deleted_at').eq('id', project).single();
    expect(moved.data).toEqual({ folder_id: null, deleted_at: null });
  });
});
