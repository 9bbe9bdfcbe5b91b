import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';
import { neuesProjekt } from './support/projects';

// Inserts and upserts answer the same whether a row the caller may not read holds the
// probed key or not: conflicts, unique keys and references say nothing about hidden rows.

let server: RunningServer;
let adminA: SeededUser;
let memberA: SeededUser;
let colleagueA: SeededUser;
let adminB: SeededUser;
let memberB: SeededUser;
let codeA: string;
let projectA: string;
const entryA = randomUUID();

type Row = Record<string, unknown>;
type Mode = 'insert' | 'merge' | 'ignore';

const entry = (id: string, organizationId: string, userId: string): Row => ({
  id, organization_id: organizationId, user_id: userId, date: '2026-03-02', from_time: '08:00', to_time: '12:00',
});
const pin = (organizationId: string, userId: string, projectId: string): Row => ({
  organization_id: organizationId, user_id: userId, project_id: projectId,
});
const change = (organizationId: string, entryId: string): Row => ({
  organization_id: organizationId, entry_id: entryId, date: '2026-03-02', old_values: {}, new_values: { note: 'x' },
});

// Everything of an answer the caller gets to see.
async function attempt(user: SeededUser, table: string, mode: Mode, row: Row, onConflict?: string) {
  const from = user.client.from(table);
  const result = mode === 'insert'
    ? await from.insert(row).select()
    : await from.upsert(row, { onConflict, ignoreDuplicates: mode === 'ignore' }).select();
  return { status: result.status, error: result.error && { code: result.error.code, message: result.error.message }, data: result.data };
}

// What the probes could have touched, as the owning admin reads it.
async function stateOfA() {
  const read = (table: string, columns: string) => adminA.client.from(table).select(columns).order('id');
  return Promise.all([read('organizations', '*'), read('profiles', '*'), read('time_entries', '*'),
    read('month_closures', '*'), read('time_entry_changes', '*')].map(async (query) => (await query).data));
}

beforeAll(async () => {
  server = await startServer();
  const orgA = seedOrganization(server, 'Zimmerei A');
  adminA = seedUser(server, orgA, 'admin');
  memberA = seedUser(server, orgA, 'member');
  colleagueA = seedUser(server, orgA, 'member', { hourly_rate: 42.5 });
  const orgB = seedOrganization(server, 'Dachdeckerei B');
  adminB = seedUser(server, orgB, 'admin');
  memberB = seedUser(server, orgB, 'member');
  codeA = (await adminA.client.from('organizations').select('invite_code').single()).data!.invite_code;
  expect((await memberA.client.from('time_entries').insert(entry(entryA, orgA, memberA.id))).error).toBeNull();
  expect((await adminA.client.rpc('close_month', { p_user_ids: [memberA.id], p_year: 2026, p_month: 3 })).error).toBeNull();
  projectA = await neuesProjekt(adminA);
  expect((await memberA.client.from('user_pinned_projects').insert(pin(orgA, memberA.id, projectA))).error).toBeNull();
});

afterAll(async () => server?.stop());

describe('probes for rows the caller may not read', () => {
  const a = () => adminA.organizationId;
  const b = () => adminB.organizationId;
  // Each probe once with a key a hidden row holds and once with a free one.
  const probes: Array<[string, () => SeededUser, string, string | undefined, () => Row, () => Row]> = [
    ['a profile of another business', () => memberB, 'profiles', 'id',
      () => ({ id: adminA.id, name: 'x' }), () => ({ id: randomUUID(), name: 'x' })],
    ['another business by id', () => adminB, 'organizations', 'id',
      () => ({ id: a(), name: 'x', invite_code: 'QQ1234' }), () => ({ id: randomUUID(), name: 'x', invite_code: 'QQ1234' })],
    ['another business’s invite code', () => adminB, 'organizations', undefined,
      () => ({ invite_code: codeA, name: 'x' }), () => ({ invite_code: 'QQ5678', name: 'x' })],
    ['an hour entry of another business', () => adminB, 'time_entries', 'id',
      () => entry(entryA, a(), memberA.id), () => entry(randomUUID(), a(), memberA.id)],
    ['a pin of another business', () => adminB, 'user_pinned_projects', 'user_id,project_id',
      () => pin(a(), memberA.id, projectA), () => pin(a(), memberA.id, randomUUID())],
    ['a change row on another business’s entry', () => memberB, 'time_entry_changes', undefined,
      () => change(b(), entryA), () => change(b(), randomUUID())],
    ['a colleague’s pay by its value', () => memberA, 'profiles', 'id',
      () => ({ id: colleagueA.id, hourly_rate: 42.5 }), () => ({ id: colleagueA.id, hourly_rate: 41 })],
  ];
  const modes: Mode[] = ['insert', 'merge', 'ignore'];

  test.each(probes.flatMap((probe) => modes.map((mode) => [`${probe[0]}, ${mode}`, mode, ...probe.slice(1)] as const)))(
    '%s', async (_name, mode, user, table, onConflict, hit, miss) => {
      const before = await stateOfA();
      const held = await attempt(user(), table, mode, hit(), onConflict);
      const free = await attempt(user(), table, mode, miss(), onConflict);
      expect(held).toEqual(free);
      expect(held.status === 403 || (mode === 'ignore' && held.status === 201)).toBe(true);
      expect(await stateOfA()).toEqual(before);
    });
});

describe('conflicts with rows the caller can read', () => {
  test('answer as the database does', async () => {
    const again = await attempt(memberA, 'user_pinned_projects', 'insert', pin(memberA.organizationId, memberA.id, projectA));
    expect(again.status).toBe(409);
    expect(again.error?.code).toBe('23505');
    const ignored = await attempt(memberA, 'user_pinned_projects', 'ignore', pin(memberA.organizationId, memberA.id, projectA),
      'project_id,user_id');
    expect(ignored).toMatchObject({ status: 201, error: null, data: [] });
  });
});

describe('conflict targets', () => {
  test.each([
    ['pay next to the key', 'profiles', 'id,hourly_rate'],
    ['pay alone', 'profiles', 'hourly_rate'],
    ['columns of no key', 'time_entries', 'user_id,date'],
    ['part of a key', 'user_pinned_projects', 'project_id'],
    ['more than a key', 'organizations', 'invite_code,name'],
    ['a key read through a mask', 'organizations', 'invite_code'],
  ])('%s answer 400 before any row is looked at', async (_name, table, onConflict) => {
    for (const ignoreDuplicates of [true, false]) {
      const { status, error } = await memberA.client.from(table).upsert({ id: colleagueA.id }, { onConflict, ignoreDuplicates });
      expect(status).toBe(400);
      expect(error).toMatchObject({
        code: '42P10', message: 'there is no unique or exclusion constraint matching the ON CONFLICT specification',
      });
    }
  });
});
