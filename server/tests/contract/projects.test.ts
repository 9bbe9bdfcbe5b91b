import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedUser, sql, type SeededUser } from './support/seed';
import { anzahl, gruendeBetrieb, neuesProjekt, q, setMemberPermissions, setStatus } from './support/projects';

// The project store's procedures and the rules every path keeps: the general pseudo-project,
// creation, status changes, bad input.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const NICHT_ERLAUBT = 'Diesen Statuswechsel darfst du nicht vornehmen.';
const ALLGEMEIN_STATUS = 'Das Projekt „Allgemein“ behält immer seinen Status.';

const statusOf = async (reader: SeededUser, id: string) =>
  (await reader.client.from('projects').select('status').eq('id', id).single()).data?.status;

describe('the general pseudo-project', () => {
  test('exists exactly once per organisation, also when two are founded at once', async () => {
    const [a, b] = await Promise.all([gruendeBetrieb(server, 'Zimmerei A'), gruendeBetrieb(server, 'Zimmerei B')]);
    for (const betrieb of [a, b]) {
      const { data } = await betrieb.member.client.from('projects').select('name, status, is_system_default, organization_id')
        .eq('is_system_default', true);
      expect(data).toEqual([{ name: 'Allgemein', status: 'aktiv', is_system_default: true, organization_id: betrieb.org }]);
    }
    // The database itself refuses a second one.
    expect(() => sql(server, `INSERT INTO projects (id, organization_id, name, status, is_system_default, created_at)
      VALUES (${q(randomUUID())}, ${q(a.org)}, 'Zweites', 'aktiv', true, '2026-01-01T00:00:00+00:00');`)).toThrow();
    expect(await anzahl(a, 'projects', 'is_system_default', 'true')).toBe(1);
  });

  test('is never deleted, never changes status and stays the only one, on every path and for every role', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Allgemein');
    const other = await neuesProjekt(b.owner);
    for (const user of [b.owner, b.polier, b.member, b.operator]) {
      // Refused, or (without the right to delete) no row to change.
      const softly = await user.client.from('projects').update({ deleted_at: new Date().toISOString() }).eq('id', b.allgemein).select();
      expect(softly.data ?? [], 'soft delete').toEqual([]);
      const hard = await user.client.from('projects').delete().eq('id', b.allgemein).select();
      expect(hard.data ?? [], 'delete').toEqual([]);
      const status = await user.client.rpc('set_project_status', { p_project_id: b.allgemein, p_status: 'abgeschlossen' });
      expect(status.error?.message, 'status by procedure').toBe(ALLGEMEIN_STATUS);
      const direct = await user.client.from('projects').update({ status: 'archiviert' }).eq('id', b.allgemein);
      expect(direct.error?.code, 'status by table').toBe('42501');
      for (const [id, flag] of [[b.allgemein, false], [other, true]] as const) {
        const marked = await user.client.from('projects').update({ is_system_default: flag }).eq('id', id);
        expect(marked.error?.code, 'is_system_default').toBe('42501');
      }
    }
    const { data } = await b.owner.client.from('projects').select('id, status, deleted_at').eq('is_system_default', true);
    expect(data).toEqual([{ id: b.allgemein, status: 'aktiv', deleted_at: null }]);
  });
});

describe('create_project', () => {
  test('is the only way in: table inserts into projects are refused for every role', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Einfügen');
    for (const user of [b.owner, b.polier, b.member, b.operator]) {
      const { error } = await user.client.from('projects').insert({ name: 'Direkt', organization_id: b.org });
      expect(error?.code).toBe('42501');
      const upsert = await user.client.from('projects').upsert({ id: randomUUID(), name: 'Direkt', organization_id: b.org });
      expect(upsert.error?.code).toBe('42501');
    }
    expect(await anzahl(b, 'projects', 'name', 'Direkt')).toBe(0);
  });

  test('stores the fields, sets the server columns and answers the row', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Anlage');
    const folder = await b.owner.client.from('project_folders').insert({ name: 'Neubau', organization_id: b.org }).select('id').single();
    const id = randomUUID();
    const { data, error } = await b.member.client.rpc('create_project', {
      p_project: {
        id, name: '  Carport Huber ', address: 'Musterstr. 1, 12345 Ort', client: 'Huber', client_phone: '0711 1',
        client_email: 'huber@example.test', status: 'entwurf', note: 'Zufahrt hinten', folder_id: folder.data!.id,
        planned_hours: 40, area_m2: '32.5', gps_coordinates: 'RP 1234',
      },
    });
    expect(error).toBeNull();
    // A draft is the admins': its member creator gets no row back, the admins read it.
    expect(data).toBeNull();
    const stored = await b.owner.client.from('projects').select('*').eq('id', id).single();
    expect(stored.data).toMatchObject({
      id, organization_id: b.org, created_by: b.member.id, name: 'Carport Huber', client: 'Huber', status: 'entwurf',
      folder_id: folder.data!.id, planned_hours: 40, area_m2: 32.5, progress: 0, is_system_default: false, deleted_at: null,
    });
    expect(Date.parse((stored.data as { updated_at: string }).updated_at)).toBeGreaterThan(Date.now() - 60_000);
    const active = await b.member.client.rpc('create_project', { p_project: { name: 'Aktiv', folder_id: folder.data!.id } });
    expect(active.data).toMatchObject({ name: 'Aktiv', status: 'aktiv', created_by: b.member.id, folder_id: folder.data!.id });
  });

  test('answers a replayed creation with the stored row and refuses a taken id otherwise', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Wiederholung');
    const fremd = await gruendeBetrieb(server, 'Zimmerei Fremd');
    const id = randomUUID();
    const create = (user: SeededUser, name: string) => user.client.rpc('create_project', { p_project: { id, name } });
    expect((await create(b.member, 'Garage')).error).toBeNull();
    const again = await create(b.member, 'Garage');
    expect(again.error).toBeNull();
    expect((again.data as { id: string }).id).toBe(id);
    expect((await create(b.kollege, 'Garage')).error?.code).toBe('23505');
    expect((await create(fremd.owner, 'Garage')).error?.code).toBe('42501');
    expect(await anzahl(b, 'projects', 'id', id)).toBe(1);
    expect(await anzahl(fremd, 'projects', 'name', 'Garage')).toBe(0);
  });

  test('refuses bad input with a clear message and stores nothing', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Eingaben');
    const cases: Array<[string, Record<string, unknown>, string, string]> = [
      ['blank name', { name: '   ' }, 'P0001', 'Bitte gib einen Projektnamen ein.'],
      ['missing name', { client: 'X' }, 'P0001', 'Bitte gib einen Projektnamen ein.'],
      ['unknown status', { name: 'Neu', status: 'fertig' }, 'P0001', 'Unbekannter Status „fertig“.'],
      ['closed at creation', { name: 'Neu', status: 'abgeschlossen' }, '42501', 'Diesen Statuswechsel darfst du nicht vornehmen.'],
      ['area not a number', { name: 'Neu', area_m2: 'NaN' }, '22P02', 'invalid input syntax for type double precision: "NaN"'],
      ['hours not a number', { name: 'Neu', planned_hours: 'viele' }, '22P02', 'invalid input syntax for type double precision: "viele"'],
      ['bad id', { name: 'Neu', id: 'p-1' }, '22P02', 'invalid input syntax for type uuid: "p-1"'],
      ['server column', { name: 'Neu', is_system_default: true }, '22P02', 'invalid input for parameter p_project: unknown field "is_system_default"'],
      ['foreign folder', { name: 'Neu', folder_id: randomUUID() }, 'P0001', 'Der Ordner wurde nicht gefunden.'],
    ];
    for (const [name, fields, code, message] of cases) {
      const { error } = await b.owner.client.rpc('create_project', { p_project: fields });
      expect([error?.code, error?.message], name).toEqual([code, message]);
    }
    const { count } = await b.owner.client.from('projects').select('*', { count: 'exact', head: true });
    expect(count).toBe(1);  // "Allgemein" only
  });

  test('is refused to members without can_create_project and to people without business', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Ohne Anlage', { can_create_project: false });
    const refused = await b.member.client.rpc('create_project', { p_project: { name: 'Neu' } });
    expect([refused.error?.code, refused.error?.message]).toEqual(['42501', 'Du darfst keine Projekte anlegen.']);
    expect((await b.polier.client.rpc('create_project', { p_project: { name: 'Neu' } })).error).toBeNull();
    const ohne = seedUser(server, b.org, 'admin');
    sql(server, `UPDATE profiles SET organization_id = NULL WHERE id = ${q(ohne.id)};`);
    expect((await ohne.client.rpc('create_project', { p_project: { name: 'Neu' } })).error?.code).toBe('42501');
    expect(await anzahl(b, 'projects', 'name', 'Neu')).toBe(1);
  });
});

describe('templates', () => {
  const template = {
    name: 'Dachsanierung',
    todos: [{ id: 't_1_aaaaaa', text: 'Gerüst stellen' }, { id: 't_2_bbbbbb', text: 'Abdecken' }],
    material: [{ id: 't_3_cccccc', title: 'Lattung', qty: 12.5, unit: 'm' }, { id: 't_4_dddddd', title: 'Nägel' }],
    notes: [{ id: 't_5_eeeeee', text: 'Nachbar informieren' }],
    milestones: [{ id: 't_6_ffffff', title: 'Abnahme', type: 'abnahme' }],
  };

  test('create_project with a template creates every child in one go', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Vorlage');
    const t = await b.polier.client.from('project_templates').insert({ ...template, organization_id: b.org }).select('id').single();
    expect(t.error).toBeNull();
    const id = await neuesProjekt(b.member, {}, t.data!.id);
    const { data } = await b.member.client.from('projects')
      .select('project_todos(text, done, created_by), project_materials(title, qty, unit, done, location), project_notes(text), project_milestones(title, type, date, done, note)')
      .eq('id', id).single();
    expect(data).toEqual({
      project_todos: [{ text: 'Gerüst stellen', done: false, created_by: b.member.id }, { text: 'Abdecken', done: false, created_by: b.member.id }],
      project_materials: [
        { title: 'Lattung', qty: 12.5, unit: 'm', done: false, location: 'benötigt' },
        { title: 'Nägel', qty: null, unit: 'Stk', done: false, location: 'benötigt' }],
      project_notes: [{ text: 'Nachbar informieren' }],
      project_milestones: [{ title: 'Abnahme', type: 'abnahme', date: null, done: false, note: '' }],
    });

    const applied = await b.owner.client.rpc('apply_project_template', { p_project_id: id, p_template_id: t.data!.id });
    expect(applied.data).toEqual({ todos: 2, material: 2, notes: 1, milestones: 1 });
    expect(await anzahl(b, 'project_todos', 'project_id', id)).toBe(4);
  });

  test('a failing template stores nothing, neither project nor children', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Vorlage kaputt');
    const fremd = await gruendeBetrieb(server, 'Zimmerei Vorlage fremd');
    const broken = await b.owner.client.from('project_templates')
      .insert({ ...template, material: [...template.material, { id: 't_7', title: 'Kaputt', qty: 'viel' }], organization_id: b.org })
      .select('id').single();
    const foreign = await fremd.owner.client.from('project_templates').insert({ ...template, organization_id: fremd.org }).select('id').single();
    const existing = await neuesProjekt(b.owner, { name: 'Bestand' });
    const cases: Array<[string, () => PromiseLike<{ error: { code: string; message: string } | null }>, string]> = [
      ['create with broken template', () => b.owner.client.rpc('create_project', { p_project: { name: 'Kaputt' }, p_template_id: broken.data!.id }), '22P02'],
      ['create with foreign template', () => b.owner.client.rpc('create_project', { p_project: { name: 'Kaputt' }, p_template_id: foreign.data!.id }), 'P0001'],
      ['apply broken template', () => b.owner.client.rpc('apply_project_template', { p_project_id: existing, p_template_id: broken.data!.id }), '22P02'],
      ['apply foreign template', () => b.owner.client.rpc('apply_project_template', { p_project_id: existing, p_template_id: foreign.data!.id }), 'P0001'],
      ['apply to a foreign project', () => fremd.owner.client.rpc('apply_project_template', { p_project_id: existing, p_template_id: foreign.data!.id }), 'P0001'],
    ];
    for (const [name, call, code] of cases) expect((await call()).error?.code, name).toBe(code);
    expect(await anzahl(b, 'projects', 'name', 'Kaputt')).toBe(0);
    for (const table of ['project_todos', 'project_materials', 'project_notes', 'project_milestones'])
      expect(await anzahl(b, table, 'organization_id', b.org), table).toBe(0);
  });
});

describe('set_project_status', () => {
  test('follows role, rights and own projects for every move', async () => {
    type Move = [who: string, rights: Record<string, boolean>, from: string, to: string, allowed: boolean];
    const moves: Move[] = [
      ['owner', {}, 'entwurf', 'aktiv', true],
      ['owner', {}, 'archiviert', 'entwurf', true],
      ['polier', {}, 'aktiv', 'archiviert', true],
      ['operator', {}, 'abgeschlossen', 'entwurf', true],
      ['member', {}, 'aktiv', 'abgeschlossen', false],
      ['member', {}, 'entwurf', 'aktiv', false],
      ['member', { can_complete_project: true }, 'aktiv', 'abgeschlossen', true],
      ['member', { can_complete_project: true }, 'abgeschlossen', 'aktiv', false],
      ['member', { can_archive_project: true }, 'abgeschlossen', 'archiviert', true],
      ['member', { can_archive_project: true }, 'aktiv', 'archiviert', true],
      ['member', { can_reactivate_project: true }, 'archiviert', 'aktiv', true],
      ['member', { can_reactivate_project: true }, 'archiviert', 'entwurf', false],
      ['member', { can_complete_project: true, only_own_projects: true }, 'aktiv', 'abgeschlossen', false],
      ['member own', { can_complete_project: true, only_own_projects: true }, 'aktiv', 'abgeschlossen', true],
    ];
    const b = await gruendeBetrieb(server, 'Zimmerei Status');
    const byOwner = await neuesProjekt(b.owner);
    const byMember = await neuesProjekt(b.member);
    for (const [who, rights, from, to, allowed] of moves) {
      setMemberPermissions(server, b.org, rights);
      const project = who === 'member own' ? byMember : byOwner;
      const user = who === 'member own' ? b.member : (b as unknown as Record<string, SeededUser>)[who];
      setStatus(server, project, from);
      const { data, error } = await user.client.rpc('set_project_status', { p_project_id: project, p_status: to });
      const name = `${who} ${JSON.stringify(rights)} ${from} → ${to}`;
      expect(error ? [error.code, error.message] : null, name).toEqual(allowed ? null : ['42501', NICHT_ERLAUBT]);
      if (allowed) expect((data as { status: string }).status, name).toBe(to);
      expect(await statusOf(b.owner, project), name).toBe(allowed ? to : from);
    }
  });

  test('refuses unknown statuses, foreign and deleted projects, and every table write of status', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Status Eingaben');
    const fremd = await gruendeBetrieb(server, 'Zimmerei Status Fremd');
    const id = await neuesProjekt(b.owner);
    const gone = await neuesProjekt(b.owner, { name: 'Weg' });
    await b.owner.client.from('projects').update({ deleted_at: new Date().toISOString() }).eq('id', gone);
    const cases: Array<[SeededUser, string, string, string]> = [
      [b.owner, id, 'fertig', 'Unbekannter Status „fertig“.'],
      [fremd.owner, id, 'archiviert', 'Das Projekt wurde nicht gefunden.'],
      [b.owner, gone, 'aktiv', 'Das Projekt wurde nicht gefunden.'],
    ];
    for (const [user, project, status, message] of cases) {
      const { error } = await user.client.rpc('set_project_status', { p_project_id: project, p_status: status });
      expect([error?.code, error?.message]).toEqual(['P0001', message]);
    }
    for (const user of [b.owner, b.polier, b.member, b.operator]) {
      const { error } = await user.client.from('projects').update({ status: 'archiviert' }).eq('id', id);
      expect(error?.code).toBe('42501');
    }
    expect(await statusOf(b.owner, id)).toBe('aktiv');
  });
});

describe('table writes of projects', () => {
  test('updated_at is the server’s, numbers must be numbers, names must not be blank', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Felder');
    const id = await neuesProjekt(b.owner, { area_m2: 10 });
    const before = Date.now();
    const { data, error } = await b.member.client.from('projects')
      .update({ note: 'Neu', updated_at: '2000-01-01T00:00:00Z' }).eq('id', id).select('note, updated_at').single();
    expect(error).toBeNull();
    expect(data!.note).toBe('Neu');
    expect(Date.parse(data!.updated_at as string)).toBeGreaterThanOrEqual(before - 1000);
    const bad: Array<[Record<string, unknown>, string]> = [
      [{ area_m2: 'NaN' }, '22P02'], [{ planned_hours: 'Infinity' }, '22P02'], [{ budget: 'viel' }, '22P02'],
      [{ name: '  ' }, '23514'], [{ name: null }, '23502'],
    ];
    for (const [values, code] of bad) {
      const { error: refused } = await b.owner.client.from('projects').update(values).eq('id', id);
      expect(refused?.code, JSON.stringify(values)).toBe(code);
    }
    const stored = await b.owner.client.from('projects').select('name, area_m2').eq('id', id).single();
    expect(stored.data).toEqual({ name: 'Dachstuhl Müller', area_m2: 10 });
  });
});
