import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';

let server: RunningServer;
let admin: SeededUser;
let member: SeededUser;
const entryIds: string[] = [];

function entry(user: SeededUser, date: string, extra: Record<string, unknown> = {}) {
  const id = randomUUID();
  entryIds.push(id);
  return { id, organization_id: user.organizationId, user_id: user.id, date, from_time: '07:00', to_time: '16:00',
    pause_min: 30, site: 'Baustelle', note: '', taetigkeit: '', rapport: null, project_id: null, deleted_at: null,
    deleted_by: null, created_by: user.id, ...extra };
}

beforeAll(async () => {
  server = await startServer();
  const org = seedOrganization(server);
  admin = seedUser(server, org, 'admin');
  member = seedUser(server, org, 'member', { job_title: 'Geselle' });
  const rows = [
    entry(admin, '2026-05-04', { note: 'Dach Müller', pause_min: 0 }),
    entry(admin, '2026-05-05', { note: 'Dachrinne', site: 'Lager' }),
    entry(member, '2026-05-05', { note: 'ÄRGER mit Ziegeln', taetigkeit: 'Eindecken', rapport: [{ categoryId: 'c1', minutes: 60 }] }),
    entry(member, '2026-05-06', { note: 'x', deleted_at: '2026-05-07T10:00:00Z', deleted_by: member.id }),
    entry(member, '2026-05-07', { project_id: null, note: '' }),
  ];
  const { error } = await admin.client.from('time_entries').insert(rows);
  expect(error).toBeNull();
});

afterAll(async () => server?.stop());

describe('select', () => {
  test('explicit columns, aliases and JSON types', async () => {
    const { data, error } = await member.client.from('time_entries')
      .select('id, day:date, pause_min, rapport, deleted_at').eq('note', 'ÄRGER mit Ziegeln').single();
    expect(error).toBeNull();
    expect(data).toEqual({ id: entryIds[2], day: '2026-05-05', pause_min: 30, rapport: [{ categoryId: 'c1', minutes: 60 }], deleted_at: null });
  });

  test('star returns every column with its type', async () => {
    const { data } = await admin.client.from('time_entries').select('*').eq('id', entryIds[3]).single();
    expect(data).toMatchObject({ id: entryIds[3], rapport: null, invoice_id: null });
    expect(data.deleted_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?\+00:00$/);
    expect(typeof data.created_at).toBe('string');
    expect(Object.keys(data)).toContain('machine_entries');
  });

  test('embeds rows many-to-one and one-to-many', async () => {
    const toOne = await admin.client.from('time_entries').select('id, profiles(name, job_title)').eq('id', entryIds[2]).single();
    expect(toOne.data).toEqual({ id: entryIds[2], profiles: { name: 'Person member', job_title: 'Geselle' } });
    const aliased = await admin.client.from('time_entries').select('id, person:profiles!user_id(name)').eq('id', entryIds[0]).single();
    expect(aliased.data).toEqual({ id: entryIds[0], person: { name: 'Person admin' } });
    const toMany = await admin.client.from('profiles').select('name, time_entries(date)').eq('id', member.id)
      .order('date', { referencedTable: 'time_entries', ascending: false }).single();
    expect(toMany.data).toEqual({ name: 'Person member', time_entries: [{ date: '2026-05-07' }, { date: '2026-05-06' }, { date: '2026-05-05' }] });
  });

  test('inner embed filters the parent rows', async () => {
    const { data } = await admin.client.from('time_entries').select('id, profiles!inner(role)').eq('profiles.role', 'member');
    expect(data?.map((r) => r.id).sort()).toEqual([entryIds[2], entryIds[3], entryIds[4]].sort());
  });

  test.each([
    ['eq', (q: any) => q.eq('date', '2026-05-05'), [1, 2]],
    ['neq', (q: any) => q.neq('site', 'Baustelle'), [1]],
    ['gt', (q: any) => q.gt('date', '2026-05-05'), [3, 4]],
    ['gte', (q: any) => q.gte('date', '2026-05-06'), [3, 4]],
    ['lt', (q: any) => q.lt('date', '2026-05-05'), [0]],
    ['lte', (q: any) => q.lte('pause_min', 0), [0]],
    ['like is case-sensitive', (q: any) => q.like('note', 'Dach%'), [0, 1]],
    ['like misses other case', (q: any) => q.like('note', 'dach%'), []],
    ['ilike folds umlauts', (q: any) => q.ilike('note', '%ärger%'), [2]],
    ['is null', (q: any) => q.is('deleted_at', null), [0, 1, 2, 4]],
    ['not is null', (q: any) => q.not('deleted_at', 'is', null), [3]],
    ['in', (q: any) => q.in('date', ['2026-05-04', '2026-05-07']), [0, 4]],
    ['in empty', (q: any) => q.in('date', []), []],
    ['not in', (q: any) => q.not('date', 'in', '(2026-05-04,2026-05-05)'), [3, 4]],
    ['or', (q: any) => q.or('date.eq.2026-05-04,note.eq.x'), [0, 3]],
    ['or with and', (q: any) => q.or('and(date.eq.2026-05-05,site.eq.Lager),pause_min.eq.0'), [0, 1]],
    ['quoted value with comma', (q: any) => q.in('note', ['a,b', 'Dachrinne']), [1]],
  ])('filter %s', async (_name, apply, expected) => {
    const { data, error } = await apply(admin.client.from('time_entries').select('id'));
    expect(error).toBeNull();
    expect(data.map((r: { id: string }) => entryIds.indexOf(r.id)).sort()).toEqual(expected);
  });

  test('order with several columns and nulls placement', async () => {
    const { data } = await admin.client.from('time_entries').select('id').order('deleted_at', { ascending: false, nullsFirst: false })
      .order('date', { ascending: true }).order('id');
    expect(data?.[0].id).toBe(entryIds[3]);
    expect(data?.slice(1).map((r) => entryIds.indexOf(r.id))).toEqual([0, ...[1, 2].sort((a, b) => entryIds[a].localeCompare(entryIds[b])), 4]);
    const nullsFirst = await admin.client.from('time_entries').select('id').order('deleted_at', { ascending: true, nullsFirst: true });
    expect(nullsFirst.data?.at(-1)?.id).toBe(entryIds[3]);
  });

  test('limit, range and Range header', async () => {
    const ordered = (await admin.client.from('time_entries').select('id').order('date').order('id')).data!.map((r) => r.id);
    const limited = await admin.client.from('time_entries').select('id').order('date').order('id').limit(2);
    expect(limited.data?.map((r) => r.id)).toEqual(ordered.slice(0, 2));
    const ranged = await admin.client.from('time_entries').select('id').order('date').order('id').range(1, 3);
    expect(ranged.data?.map((r) => r.id)).toEqual(ordered.slice(1, 4));
    const header = await fetch(`${server.url}/rest/v1/time_entries?select=id&order=date,id`, {
      headers: { apikey: server.publishableKey, Authorization: `Bearer ${admin.token}`, Range: '2-3' },
    });
    expect((await header.json()).map((r: { id: string }) => r.id)).toEqual(ordered.slice(2, 4));
    expect(header.headers.get('content-range')).toBe('2-3/*');
  });

  test('exact count with and without rows', async () => {
    const counted = await admin.client.from('time_entries').select('id', { count: 'exact' }).limit(1);
    expect(counted.count).toBe(5);
    expect(counted.data).toHaveLength(1);
    const head = await admin.client.from('time_entries').select('*', { count: 'exact', head: true }).is('deleted_at', null);
    expect(head.count).toBe(4);
    expect(head.data).toBeNull();
  });

  test('single and maybe-single', async () => {
    const many = await admin.client.from('time_entries').select('id').single();
    expect(many.error).toMatchObject({ code: 'PGRST116', message: 'JSON object requested, multiple (or no) rows returned' });
    expect(many.status).toBe(406);
    const none = await admin.client.from('time_entries').select('id').eq('date', '1999-01-01').maybeSingle();
    expect(none).toMatchObject({ data: null, error: null });
    const one = await admin.client.from('time_entries').select('date').eq('id', entryIds[0]).maybeSingle();
    expect(one.data).toEqual({ date: '2026-05-04' });
  });
});

describe('read errors', () => {
  test.each([
    ['unknown table', (c: any) => c.from('nope').select('*'), 404, 'PGRST205'],
    ['unknown column', (c: any) => c.from('time_entries').select('nope'), 400, '42703'],
    ['unknown filter column', (c: any) => c.from('time_entries').select('id').eq('nope', 1), 400, '42703'],
    ['bad uuid', (c: any) => c.from('time_entries').select('id').eq('id', 'abc'), 400, '22P02'],
    ['bad date', (c: any) => c.from('time_entries').select('id').eq('date', '2026-02-30'), 400, '22007'],
    ['unknown relation', (c: any) => c.from('time_entries').select('id, organizations_x(name)'), 400, 'PGRST200'],
    ['no relation', (c: any) => c.from('month_closures').select('id, time_entries(id)'), 400, 'PGRST200'],
    ['malformed filter', (c: any) => c.from('time_entries').select('id').filter('date', 'between', 'x'), 400, 'PGRST100'],
    ['malformed or', (c: any) => c.from('time_entries').select('id').or('date.eq.1,(('), 400, 'PGRST100'],
  ])('%s', async (_name, run, status, code) => {
    const { error, status: got } = await run(admin.client);
    expect(got).toBe(status);
    expect(error.code).toBe(code);
  });

  test('invalid uuid message matches the engine wording', async () => {
    const { error } = await admin.client.from('time_entries').select('id').eq('id', 'abc');
    expect(error?.message).toBe('invalid input syntax for type uuid: "abc"');
  });

  test('requests without the publishable key or with a tampered token are refused', async () => {
    const noKey = await fetch(`${server.url}/rest/v1/time_entries?select=id`);
    expect(noKey.status).toBe(401);
    const tampered = admin.token.slice(0, -2) + (admin.token.endsWith('A') ? 'BB' : 'AA');
    const bad = await fetch(`${server.url}/rest/v1/time_entries?select=id`, {
      headers: { apikey: server.publishableKey, Authorization: `Bearer ${tampered}` },
    });
    expect(bad.status).toBe(401);
  });
});
