import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';

// Who wrote, changed, deleted or closed something, and when, is the server's to say.

let server: RunningServer;
let admin: SeededUser;
let polier: SeededUser;
let member: SeededUser;
let started: string;

const forged = '2001-01-01T00:00:00+00:00';
const stranger = randomUUID();
const recent = (stamp: unknown) => typeof stamp === 'string' && stamp >= started && stamp !== forged;

const entry = (user: SeededUser, extra: Record<string, unknown> = {}) => ({
  id: randomUUID(), organization_id: user.organizationId, user_id: user.id, date: '2026-06-01',
  from_time: '07:00', to_time: '15:30', ...extra,
});

beforeAll(async () => {
  server = await startServer();
  const org = seedOrganization(server);
  admin = seedUser(server, org, 'admin');
  polier = seedUser(server, org, 'polier');
  member = seedUser(server, org, 'member');
  started = new Date(Date.now() - 60_000).toISOString().replace('Z', '+00:00');
});

afterAll(async () => server?.stop());

describe('hour entries', () => {
  test('an insert records the writer, whatever the row claims', async () => {
    const claims = { created_by: stranger, created_at: forged, deleted_by: stranger };
    const { data, error } = await polier.client.from('time_entries').insert(entry(member, claims))
      .select('created_by, created_at, modified_by, modified_at, deleted_by').single();
    expect(error).toBeNull();
    expect(data).toMatchObject({ created_by: polier.id, modified_by: null, modified_at: null, deleted_by: null });
    expect(recent(data!.created_at)).toBe(true);
  });

  test('a replacement row of an edited day carries the writer’s change stamp', async () => {
    const { data } = await member.client.from('time_entries')
      .insert(entry(member, { created_by: stranger, modified_by: stranger, modified_at: forged }))
      .select('created_by, modified_by, modified_at').single();
    expect(data).toMatchObject({ created_by: member.id, modified_by: member.id });
    expect(recent(data!.modified_at)).toBe(true);
  });

  test.each<[string, Record<string, unknown>, Record<string, unknown>, boolean]>([
    ['a change of times', { from_time: '06:00', modified_by: stranger, modified_at: forged, created_by: stranger },
      { from_time: '06:00', modified_by: 'caller', created_by: 'writer', deleted_by: null }, true],
    ['a backdated deletion', { deleted_at: '2026-06-02T10:00:00+00:00', deleted_by: stranger },
      { modified_by: null, deleted_by: 'caller', deleted_at: 'now' }, false],
    ['a restore', { deleted_at: null, deleted_by: stranger }, { deleted_at: null, deleted_by: null, modified_by: null }, false],
    ['stamps alone', { modified_by: stranger, created_by: stranger, deleted_by: stranger },
      { modified_by: null, created_by: 'writer', deleted_by: null }, false],
  ])('%s by someone else', async (_name, update, expected, changed) => {
    const row = entry(member);
    await member.client.from('time_entries').insert(row);
    await admin.client.from('time_entries').update(update).eq('id', row.id);
    const { data } = await admin.client.from('time_entries').select('*').eq('id', row.id).single();
    const names: Record<string, string> = { caller: admin.id, writer: member.id };
    for (const [column, value] of Object.entries(expected)) {
      if (value === 'now') expect(recent(data![column]), column).toBe(true);
      else expect(data![column], column).toBe(typeof value === 'string' && names[value] ? names[value] : value);
    }
    expect(recent(data!.modified_at)).toBe(changed);
  });

  test('an upsert onto a stored entry keeps the writer and stamps the change', async () => {
    const row = entry(member);
    await member.client.from('time_entries').insert(row);
    const { data, error } = await polier.client.from('time_entries')
      .upsert({ ...row, note: 'korrigiert', created_by: polier.id, modified_by: stranger })
      .select('note, created_by, modified_by').single();
    expect(error).toBeNull();
    expect(data).toEqual({ note: 'korrigiert', created_by: member.id, modified_by: polier.id });
  });
});

describe('change log', () => {
  const logRow = (extra: Record<string, unknown> = {}) => ({
    organization_id: member.organizationId, user_id: member.id, date: '2026-06-01',
    old_values: { from: '07:00' }, new_values: { from: '06:00' }, ...extra,
  });

  test('rows record their writer and time', async () => {
    const row = entry(member);
    await member.client.from('time_entries').insert(row);
    const { data, error } = await member.client.from('time_entry_changes')
      .insert(logRow({ entry_id: row.id, changed_by: stranger, created_at: forged }))
      .select('changed_by, created_at').single();
    expect(error).toBeNull();
    expect(data!.changed_by).toBe(member.id);
    expect(recent(data!.created_at)).toBe(true);
  });

  test('is append-only except for detaching from the entry', async () => {
    const [first, second] = [entry(member), entry(member)];
    await member.client.from('time_entries').insert([first, second]);
    const { data: logged } = await member.client.from('time_entry_changes')
      .insert(logRow({ entry_id: first.id })).select('*').single();
    const untouched = async () => (await admin.client.from('time_entry_changes').select('*').eq('id', logged!.id).single()).data;

    for (const update of [{ entry_id: second.id }, { new_values: { from: '05:00' } }, { date: '2026-06-02' },
      { entry_id: null, user_id: admin.id }]) {
      const { status, error } = await admin.client.from('time_entry_changes').update(update).eq('id', logged!.id);
      expect(status, JSON.stringify(update)).toBe(403);
      expect(error?.code).toBe('42501');
    }
    expect(await untouched()).toEqual(logged);
    const removed = await admin.client.from('time_entry_changes').delete().eq('id', logged!.id).select('id');
    expect(removed.data).toEqual([]);
    expect(await untouched()).toEqual(logged);

    const detached = await member.client.from('time_entry_changes').update({ entry_id: null }).eq('id', logged!.id)
      .select('*').single();
    expect(detached.data).toEqual({ ...logged, entry_id: null });
  });
});

test('month closures record who closed them and when', async () => {
  const { data, error } = await admin.client.rpc('close_month', { p_user_ids: [member.id], p_year: 2026, p_month: 2 });
  expect(error).toBeNull();
  const closure = data[0];
  expect(closure.locked_by).toBe(admin.id);
  expect(recent(closure.locked_at)).toBe(true);
  const patched = await admin.client.from('month_closures').update({ locked_by: stranger, locked_at: forged }).eq('id', closure.id);
  expect(patched.error?.code).toBe('42501');
  const stored = await admin.client.from('month_closures').select('*').eq('id', closure.id).single();
  expect(stored.data).toEqual(closure);
});
