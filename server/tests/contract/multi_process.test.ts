import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { clientFor } from './support/clients';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';

// Two server processes on one PostgreSQL database, sharing the data directory's secrets.
const onPostgres = Boolean(process.env.BRIXEL_TEST_PG);

let first: RunningServer;
let second: RunningServer;
let writer: SeededUser;
let reader: SeededUser;

beforeAll(async () => {
  if (!onPostgres) return;
  first = await startServer();
  second = await startServer([], {}, { dataDir: first.dataDir, databaseUrl: first.databaseUrl });
  const org = seedOrganization(first);
  writer = seedUser(first, org, 'admin');
  const member = seedUser(first, org, 'member');
  // The same person, talking to the second process.
  reader = { ...member, client: clientFor(second, member.token) };
});

afterAll(async () => {
  await second?.stop();
  await first?.stop();
});

describe.runIf(onPostgres)('several server processes on one database', () => {
  test('a write through one process reaches a subscriber of the other', async () => {
    const feed = await listen(reader, 'time_entries', `organization_id=eq.${reader.organizationId}`);
    const id = randomUUID();
    const { error } = await writer.client.from('time_entries').insert({
      id, organization_id: writer.organizationId, user_id: writer.id, date: '2026-09-01',
      from_time: '07:00', to_time: '12:00', created_by: writer.id,
    });
    expect(error).toBeNull();
    const event = await feed.next((e) => e.new?.id === id, 5000);
    expect(event).toMatchObject({ eventType: 'INSERT', table: 'time_entries' });
    await reader.client.removeChannel(feed.channel);
  });

  test('a signed address issued by one process works on the other', async () => {
    const path = `${writer.organizationId}/logo.png`;
    const signPut = await writer.client.functions.invoke('storage-sign', { body: { action: 'put', bucket: 'org-logos', path } });
    expect(signPut.error).toBeNull();
    const onSecond = (url: string) => url.replace(first.url, second.url);
    const png = Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex');
    const upload = await fetch(onSecond(signPut.data.url), { method: 'PUT', body: png, headers: { 'Content-Type': 'image/png' } });
    expect(upload.status).toBe(200);
    const signGet = await writer.client.functions.invoke('storage-sign', { body: { action: 'get', bucket: 'org-logos', path } });
    const download = await fetch(onSecond(signGet.data.url));
    expect(download.status).toBe(200);
    expect(Buffer.from(await download.arrayBuffer())).toEqual(png);
  });

  test('a session signed by one process is accepted by the other', async () => {
    const { data, error } = await reader.client.from('organizations').select('id').single();
    expect(error).toBeNull();
    expect(data?.id).toBe(reader.organizationId);
  });
});
