import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';
import { neuesProjekt } from './support/projects';

let server: RunningServer;
let admin: SeededUser;
let member: SeededUser;

const entry = (user: SeededUser, extra: Record<string, unknown> = {}) => ({
  id: randomUUID(), organization_id: user.organizationId, user_id: user.id, date: '2026-06-01',
  from_time: '07:00', to_time: '15:30', pause_min: 30, created_by: user.id, ...extra,
});

beforeAll(async () => {
  server = await startServer();
  const org = seedOrganization(server);
  admin = seedUser(server, org, 'admin');
  member = seedUser(server, org, 'member');
});

afterAll(async () => server?.stop());

describe('insert', () => {
  test('one row, returning it with defaults filled', async () => {
    const row = entry(member);
    const { data, error, status } = await member.client.from('time_entries').insert(row).select().single();
    expect(error).toBeNull();
    expect(status).toBe(201);
    expect(data).toMatchObject({ ...row, site: '', note: '', taetigkeit: '', deleted_at: null });
    expect(data.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?\+00:00$/);
  });

  test('many rows in order, minimal return', async () => {
    const rows = [entry(member, { date: '2026-06-03' }), entry(member, { date: '2026-06-02' })];
    const minimal = await member.client.from('time_entries').insert(rows);
    expect(minimal).toMatchObject({ error: null, data: null, status: 201 });
    const more = [entry(member, { date: '2026-06-05' }), entry(member, { date: '2026-06-04' })];
    const { data } = await member.client.from('time_entries').insert(more).select('id');
    expect(data?.map((r) => r.id)).toEqual(more.map((r) => r.id));
  });

  test('a failing row rolls back the whole batch', async () => {
    const good = entry(member);
    const { error } = await member.client.from('time_entries').insert([good, { ...entry(member), from_time: null }]);
    expect(error?.code).toBe('23502');
    const { data } = await member.client.from('time_entries').select('id').eq('id', good.id);
    expect(data).toEqual([]);
  });

  test.each([
    ['duplicate key', () => { const row = entry(member); return [row, row]; }, 409, '23505',
      'duplicate key value violates unique constraint "time_entries_pkey"'],
    ['not null', () => [entry(member, { date: null })], 400, '23502',
      'null value in column "date" of relation "time_entries" violates not-null constraint'],
    ['invalid uuid', () => [entry(member, { project_id: 'nope' })], 400, '22P02', 'invalid input syntax for type uuid: "nope"'],
    ['unknown column', () => [entry(member, { colour: 'red' })], 400, 'PGRST204',
      "Could not find the 'colour' column of 'time_entries' in the schema cache"],
    ['other person as member', () => [entry(member, { user_id: admin.id })], 403, '42501',
      'new row violates row-level security policy for table "time_entries"'],
  ])('%s', async (_name, rows, status, code, message) => {
    const result = await member.client.from('time_entries').insert(rows());
    expect(result.status).toBe(status);
    expect(result.error).toMatchObject({ code, message });
  });

  test('foreman or admin may write hours of others', async () => {
    const { error } = await admin.client.from('time_entries').insert(entry(member, { created_by: admin.id }));
    expect(error).toBeNull();
  });

  test('views are read-only', async () => {
    const { error, status } = await admin.client.from('profiles_sichtbar').update({ name: 'x' }).eq('id', admin.id);
    expect(status).toBe(405);
    expect(error).not.toBeNull();
  });
});

describe('upsert', () => {
  test('merges on the primary key and on a named conflict key', async () => {
    const row = entry(member);
    await member.client.from('time_entries').insert(row);
    const { data, error } = await member.client.from('time_entries').upsert({ ...row, note: 'geändert' }).select('id, note');
    expect(error).toBeNull();
    expect(data).toEqual([{ id: row.id, note: 'geändert' }]);

    const pin = { organization_id: admin.organizationId, user_id: admin.id, project_id: await neuesProjekt(admin),
      pinned_at: '2020-01-01T00:00:00Z' };
    const first = await admin.client.from('user_pinned_projects').upsert(pin, { onConflict: 'user_id,project_id' }).select('id, pinned_at').single();
    const second = await admin.client.from('user_pinned_projects').upsert({ ...pin, pinned_at: '2021-01-01T00:00:00Z' }, { onConflict: 'user_id,project_id' }).select('id, pinned_at').single();
    expect(first.error).toBeNull();
    expect(first.data!.pinned_at.startsWith('2020')).toBe(false);
    // When a project was pinned is the server's to say.
    expect(second.data).toEqual(first.data);
  });

  test('ignore-duplicates keeps the stored row', async () => {
    const row = entry(member, { note: 'alt' });
    await member.client.from('time_entries').insert(row);
    const { error } = await member.client.from('time_entries').upsert({ ...row, note: 'neu' }, { ignoreDuplicates: true });
    expect(error).toBeNull();
    const { data } = await member.client.from('time_entries').select('note').eq('id', row.id).single();
    expect(data?.note).toBe('alt');
  });
});

describe('update and delete', () => {
  test('update with filters returns the changed rows', async () => {
    const rows = [entry(member, { date: '2026-07-01' }), entry(member, { date: '2026-07-02' })];
    await member.client.from('time_entries').insert(rows);
    const { data, error } = await member.client.from('time_entries').update({ pause_min: 45 }).gte('date', '2026-07-01').lte('date', '2026-07-02').select('pause_min');
    expect(error).toBeNull();
    expect(data).toEqual([{ pause_min: 45 }, { pause_min: 45 }]);
  });

  test('columns outside the caller’s rights are refused', async () => {
    const { error, status } = await member.client.from('profiles').update({ role: 'admin' }).eq('id', member.id);
    expect(status).toBe(403);
    expect(error?.code).toBe('42501');
    const own = await member.client.from('profiles').update({ job_title: 'Vorarbeiter' }).eq('id', member.id).select('job_title').single();
    expect(own.data).toEqual({ job_title: 'Vorarbeiter' });
  });

  test('delete returns the deleted rows and removes them', async () => {
    const row = entry(member, { date: '2026-08-01' });
    await member.client.from('time_entries').insert(row);
    const { data, error } = await member.client.from('time_entries').delete().eq('id', row.id).select('id, date');
    expect(error).toBeNull();
    expect(data).toEqual([{ id: row.id, date: '2026-08-01' }]);
    const { count } = await member.client.from('time_entries').select('*', { count: 'exact', head: true }).eq('id', row.id);
    expect(count).toBe(0);
  });

  test('members may not delete month closures', async () => {
    const { data } = await admin.client.rpc('close_month', { p_user_ids: [member.id], p_year: 2025, p_month: 1 });
    const attempt = await member.client.from('month_closures').delete().eq('id', data[0].id).select('id');
    expect(attempt.data ?? []).toEqual([]);
    const still = await admin.client.from('month_closures').select('id').eq('id', data[0].id);
    expect(still.data).toHaveLength(1);
  });
});

describe('bad requests change nothing', () => {
  test.each([
    ['malformed JSON', 'POST', '/rest/v1/time_entries', '{"id":', 400],
    ['unknown operator', 'PATCH', '/rest/v1/time_entries?date=between.1', '{"note":"x"}', 400],
    ['oversized body', 'POST', '/rest/v1/time_entries', JSON.stringify({ note: 'x'.repeat(11 * 1024 * 1024) }), 413],
  ])('%s', async (_name, method, path, body, status) => {
    const response = await fetch(`${server.url}${path}`, {
      method, body, headers: { apikey: server.publishableKey, Authorization: `Bearer ${admin.token}`, 'Content-Type': 'application/json' },
    }).catch((error) => ({ status: 413, error }));
    expect(response.status).toBe(status);
    const health = await fetch(`${server.url}/health`);
    expect(health.status).toBe(200);
  });
});
