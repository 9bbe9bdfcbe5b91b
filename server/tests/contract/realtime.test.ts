import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import WebSocket from 'ws';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';

let server: RunningServer;
let admin: SeededUser;
let member: SeededUser;
let colleague: SeededUser;
let foreignAdmin: SeededUser;

const pay = { hourly_rate: 24.5, billing_rate: 52, daily_hours: 8, balance_start_date: '2026-01-01' };
const settle = (ms: number) => new Promise((r) => setTimeout(r, ms));

function entry(user: SeededUser, fields: Record<string, unknown> = {}) {
  return { id: randomUUID(), organization_id: user.organizationId, user_id: user.id, date: '2026-03-02',
    from_time: '07:00', to_time: '15:30', pause_min: 30, created_by: user.id, ...fields };
}

beforeAll(async () => {
  server = await startServer();
  const own = seedOrganization(server, 'Zimmerei Feed');
  const other = seedOrganization(server, 'Fremdbetrieb');
  admin = seedUser(server, own, 'admin', pay);
  member = seedUser(server, own, 'member', pay);
  colleague = seedUser(server, own, 'member', pay);
  foreignAdmin = seedUser(server, other, 'admin', pay);
});

afterAll(async () => {
  for (const user of [admin, member, colleague, foreignAdmin]) await user?.client.removeAllChannels();
  await server?.stop();
});

describe('a store subscribed to its organisation', () => {
  test('sees inserts, updates and deletes of its organisation in order, nothing of another', async () => {
    const store = await listen(member, 'time_entries', `organization_id=eq.${member.organizationId}`);
    const own = entry(admin, { note: 'Dachstuhl' });
    const foreign = entry(foreignAdmin);
    expect((await foreignAdmin.client.from('time_entries').insert(foreign)).error).toBeNull();
    expect((await admin.client.from('time_entries').insert(own)).error).toBeNull();
    expect((await admin.client.from('time_entries').update({ note: 'Dachstuhl fertig', pause_min: 45 }).eq('id', own.id)).error).toBeNull();
    expect((await admin.client.from('time_entries').delete().eq('id', own.id)).error).toBeNull();

    const deleted = await store.next((e) => e.eventType === 'DELETE');
    expect(store.events.map((e) => e.eventType)).toEqual(['INSERT', 'UPDATE', 'DELETE']);
    const [inserted, updated] = store.events;
    expect(inserted.new).toMatchObject({ id: own.id, note: 'Dachstuhl', pause_min: 30, rapport: null, deleted_at: null });
    expect(updated.new).toMatchObject({ note: 'Dachstuhl fertig', pause_min: 45 });
    expect(updated.old).toMatchObject({ id: own.id, note: 'Dachstuhl' });
    expect(deleted.old).toMatchObject({ id: own.id, organization_id: member.organizationId });
    expect(store.events.some((e) => e.new?.id === foreign.id || e.old?.id === foreign.id)).toBe(false);
  });

  test('a subscriber without the filter still gets only rows its policy lets it read', async () => {
    const unfiltered = await listen(foreignAdmin, 'time_entries');
    const own = entry(admin);
    const foreign = entry(foreignAdmin);
    await admin.client.from('time_entries').insert(own);
    await foreignAdmin.client.from('time_entries').insert(foreign);
    await unfiltered.next((e) => e.new?.id === foreign.id);
    await settle(200);
    expect(unfiltered.events.map((e) => e.new?.id)).toEqual([foreign.id]);
  });

  test('a filter narrows the events to matching rows', async () => {
    const mine = await listen(member, 'time_entries', `user_id=eq.${member.id}`);
    const other = entry(colleague, { note: 'fremd' });
    const own = entry(member, { note: 'eigen' });
    await colleague.client.from('time_entries').insert(other);
    await member.client.from('time_entries').insert(own);
    await mine.next((e) => e.new?.id === own.id);
    await settle(200);
    expect(mine.events.map((e) => e.new?.note)).toEqual(['eigen']);
  });
});

describe('masking holds on the feed', () => {
  test('pay data of a colleague arrives blank for a member, in full for the admin and the person', async () => {
    const filter = `organization_id=eq.${admin.organizationId}`;
    const [asMember, asAdmin, asColleague] = await Promise.all(
      [member, admin, colleague].map((user) => listen(user, 'profiles', filter)));
    const { error } = await admin.client.from('profiles').update({ hourly_rate: 31, name: 'Kollege Neu' }).eq('id', colleague.id);
    expect(error).toBeNull();
    const changed = (e: { new: Record<string, unknown> }) => e.new?.id === colleague.id;
    const cases: Array<[typeof asMember, number | null]> = [[asMember, null], [asAdmin, 31], [asColleague, 31]];
    for (const [listener, rate] of cases) {
      const event = await listener.next(changed);
      expect(event.new).toMatchObject({ name: 'Kollege Neu', hourly_rate: rate });
      expect(event.old.hourly_rate).toBe(rate === null ? null : 24.5);
    }
  });

  test('server-side writes are published too (storage counter)', async () => {
    const orgs = await listen(admin, 'organizations', `id=eq.${admin.organizationId}`);
    const { data } = await admin.client.functions.invoke('storage-sign', {
      body: { action: 'put', bucket: 'org-documents', path: `${admin.organizationId}/feed.pdf` } });
    const upload = await fetch(data.url, { method: 'PUT', body: 'x'.repeat(1000), headers: { 'Content-Type': 'application/pdf' } });
    expect(upload.status).toBe(200);
    const event = await orgs.next((e) => e.eventType === 'UPDATE');
    expect(event.new).toMatchObject({ storage_used_bytes: 1000, mfa_only_operations: false });
  });
});

// PostgreSQL numbers a change when it is written, but it becomes visible at commit: a change
// written early and committed late must not be passed over by later ones (writers that capture
// changes take turns until they commit).
describe.runIf(process.env.BRIXEL_TEST_PG)('commits out of order', () => {
  test('a change committed after a later-numbered one still arrives', async () => {
    const store = await listen(admin, 'time_entries', `organization_id=eq.${admin.organizationId}`);
    const slow = entry(admin, { note: 'spät bestätigt' });
    const held = spawn('psql', [server.databaseUrl!, '-q', '-v', 'ON_ERROR_STOP=1', '-c',
      `BEGIN; INSERT INTO time_entries (id, organization_id, user_id, date, from_time, to_time, pause_min, created_by, created_at)
       VALUES ('${slow.id}', '${slow.organization_id}', '${slow.user_id}', '2026-03-03', '07:00', '15:30', 30, '${slow.user_id}', '2026-03-03T07:00:00+00:00');
       SELECT pg_sleep(3); COMMIT;`]);
    const finished = new Promise<number | null>((resolve) => held.on('exit', resolve));
    // Wait until the held transaction has written (its change is numbered), then commit a later one.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const fast = entry(admin, { note: 'sofort bestätigt' });
    expect((await admin.client.from('time_entries').insert(fast)).error).toBeNull();
    await store.next((e) => e.new?.id === fast.id);
    expect(await finished).toBe(0);
    await store.next((e) => e.new?.id === slow.id);
  }, 20_000);
});

describe('connection lifecycle', () => {
  test('the client reconnects and rejoins after the server restarts', async () => {
    const store = await listen(admin, 'time_entries', `organization_id=eq.${admin.organizationId}`);
    await server.restart();
    const later = entry(admin, { note: 'nach Neustart' });
    const deadline = Date.now() + 15_000;
    // The client retries with growing pauses; write until the rejoined channel delivers.
    for (;;) {
      const row = { ...later, id: randomUUID() };
      await admin.client.from('time_entries').insert(row);
      try {
        await store.next((e) => e.new?.id === row.id, 1500);
        break;
      } catch (error) {
        if (Date.now() > deadline) throw error;
      }
    }
  }, 30_000);
});

describe('bad input on the socket', () => {
  const socketUrl = (key: string) => `${server.url.replace('http', 'ws')}/realtime/v1/websocket?apikey=${key}&vsn=2.0.0`;

  function open(key = server.publishableKey): Promise<WebSocket> {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(socketUrl(key));
      ws.once('open', () => resolve(ws));
      ws.once('unexpected-response', (_req, res) => reject(new Error(`status ${res.statusCode}`)));
      ws.once('error', reject);
    });
  }
  function reply(ws: WebSocket, message: unknown[]): Promise<unknown[]> {
    return new Promise((resolve) => {
      ws.on('message', (data) => {
        const parsed = JSON.parse(String(data));
        if (parsed[1] === message[1]) resolve(parsed);
      });
      ws.send(JSON.stringify(message));
    });
  }

  test('a wrong API key is refused before the upgrade', async () => {
    await expect(open('falsch')).rejects.toThrow('status 401');
  });

  test('heartbeats are answered; garbage closes the socket with a policy error', async () => {
    const ws = await open();
    expect(await reply(ws, [null, '1', 'phoenix', 'heartbeat', {}])).toEqual([null, '1', 'phoenix', 'phx_reply', { status: 'ok', response: {} }]);
    const closed = new Promise<number>((resolve) => ws.once('close', (code) => resolve(code)));
    ws.send('kein json');
    expect(await closed).toBe(1008);
    expect((await fetch(`${server.url}/health`)).ok).toBe(true);
  });

  test.each([
    ['an unknown table', { table: 'auth_users' }, () => member.token, 'unknown table'],
    ['a view instead of a table', { table: 'profiles_sichtbar' }, () => member.token, 'unknown table'],
    ['an unsupported filter', { filter: 'pause_min=gt.3' }, () => member.token, 'unsupported filter'],
    ['a filter on an unknown column', { filter: 'nope=eq.1' }, () => member.token, 'unknown column'],
    ['a forged token', {}, () => `${member.token.slice(0, -4)}AAAA`, 'JWT'],
  ])('a join with %s is refused', async (_name, change, token, reason) => {
    const ws = await open();
    const config = { postgres_changes: [{ event: '*', schema: 'public', table: 'time_entries', ...change }] };
    const answer = await reply(ws, ['1', '1', 'realtime:x', 'phx_join', { config, access_token: token() }]);
    expect(answer[3]).toBe('phx_reply');
    expect(answer[4]).toMatchObject({ status: 'error' });
    expect(JSON.stringify(answer[4])).toContain(reason);
    ws.close();
  });
});
