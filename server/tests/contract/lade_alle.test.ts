import { afterAll, beforeAll, describe, expect, test, vi } from 'vitest';
import { randomUUID } from 'node:crypto';
import { ladeAlle } from '../../../app/src/data/backend/ladeAlle';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';

let server: RunningServer;
let admin: SeededUser;

async function insertEntries(count: number, date: string) {
  for (let done = 0; done < count; done += 1000) {
    const rows = Array.from({ length: Math.min(1000, count - done) }, () => ({
      id: randomUUID(), organization_id: admin.organizationId, user_id: admin.id, date,
      from_time: '07:00', to_time: '16:00', created_by: admin.id,
    }));
    const { error } = await admin.client.from('time_entries').insert(rows);
    expect(error).toBeNull();
  }
}

const entriesOn = (date: string) => () =>
  admin.client.from('time_entries').select('id').eq('organization_id', admin.organizationId).eq('date', date).order('id');

beforeAll(async () => {
  server = await startServer();
  admin = seedUser(server, seedOrganization(server), 'admin');
  await insertEntries(2000, '2026-01-05');
  await insertEntries(51000, '2026-01-06');
}, 180_000);

afterAll(async () => server?.stop());

describe('ladeAlle over real pages', () => {
  test('exactly 1000 rows on the last page leads to one more, empty request', async () => {
    const calls: number[] = [];
    const result = await ladeAlle(() => {
      calls.push(calls.length);
      return entriesOn('2026-01-05')();
    });
    expect(result.data).toHaveLength(2000);
    expect(new Set(result.data.map((r) => r.id)).size).toBe(2000);
    expect(result).toMatchObject({ error: null, gedeckelt: false });
    expect(calls).toHaveLength(3);
  });

  test('an error on the third page keeps the first two pages', async () => {
    let call = 0;
    const result = await ladeAlle(() => {
      call += 1;
      const query = entriesOn('2026-01-06')();
      return call === 3 ? query.eq('id', 'kaputt') : query;
    });
    expect(result.data).toHaveLength(2000);
    expect(result.error?.message).toBe('invalid input syntax for type uuid: "kaputt"');
    expect(result.gedeckelt).toBe(false);
  });

  test('stops at the cap of 50000 rows with a warning', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const result = await ladeAlle(entriesOn('2026-01-06'));
    expect(result.data).toHaveLength(50000);
    expect(result.gedeckelt).toBe(true);
    expect(warn).toHaveBeenCalledWith(
      '[ladeAlle] Reißleine bei 50000 Zeilen gezogen — die Liste ist unvollständig. Fehlt ein organization_id-Filter?');
    warn.mockRestore();
  }, 60_000);
});
