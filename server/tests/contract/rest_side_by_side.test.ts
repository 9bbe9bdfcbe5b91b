import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, sql, type SeededUser } from './support/seed';

// Reads that run at the same time share event loops and, on PostgreSQL, one connection per
// loop that carries many statements at once: every answer must still be the asker's own.
let server: RunningServer;
let admin: SeededUser;
let member: SeededUser;
let stranger: SeededUser;
const entries: { id: string; note: string; userId: string }[] = [];

beforeAll(async () => {
  server = await startServer();
  const org = seedOrganization(server);
  admin = seedUser(server, org, 'admin');
  member = seedUser(server, org, 'member');
  stranger = seedUser(server, seedOrganization(server, 'Andere Firma'), 'admin');
  const rows = Array.from({ length: 12 }, (_, i) => {
    const user = i % 2 ? member : admin;
    const entry = { id: randomUUID(), note: `Eintrag ${i}`, userId: user.id };
    entries.push(entry);
    return { id: entry.id, organization_id: org, user_id: user.id, date: `2026-05-${String(i + 1).padStart(2, '0')}`,
      from_time: '07:00', to_time: '16:00', pause_min: 30, note: entry.note, created_by: user.id };
  });
  const { error } = await admin.client.from('time_entries').insert(rows);
  expect(error).toBeNull();
});

afterAll(async () => server?.stop());

describe('reads side by side', () => {
  test('each of many concurrent reads gets its own rows, refusal or error', async () => {
    const asks = Array.from({ length: 96 }, (_, i) => i);
    const answers = await Promise.all(asks.map(async (i) => {
      const entry = entries[i % entries.length];
      switch (i % 4) {
        case 0: return admin.client.from('time_entries').select('id, note').eq('id', entry.id);
        case 1: return member.client.from('time_entries').select('id, note, profiles(name)').eq('id', entry.id);
        case 2: return stranger.client.from('time_entries').select('id').eq('id', entry.id);
        default: return admin.client.from('time_entries').select('id').eq('id', `kein-uuid-${i}`);
      }
    }));
    answers.forEach((answer, i) => {
      const entry = entries[i % entries.length];
      switch (i % 4) {
        case 0:
          expect(answer.error).toBeNull();
          expect(answer.data).toEqual([{ id: entry.id, note: entry.note }]);
          break;
        case 1:
          expect(answer.error).toBeNull();
          expect(answer.data).toEqual([{ id: entry.id, note: entry.note,
            profiles: { name: entry.userId === admin.id ? 'Person admin' : 'Person member' } }]);
          break;
        case 2:
          expect(answer.error).toBeNull();
          expect(answer.data).toEqual([]);
          break;
        default:
          expect(answer.data).toBeNull();
          expect(answer.error?.code).toBe('22P02');
          expect(answer.error?.message).toContain(`kein-uuid-${i}`);
      }
    });
  });

  test('leaving the organisation counts for the very next read, among others', async () => {
    const before = await member.client.from('profiles').select('id, role').eq('id', member.id).single();
    expect(before.data?.role).toBe('member');
    sql(server, `UPDATE profiles SET organization_id = NULL WHERE id = '${member.id}';`);
    const [own, others] = await Promise.all([
      member.client.from('time_entries').select('id'),
      admin.client.from('time_entries').select('id'),
    ]);
    expect(own.data).toEqual([]);
    expect(others.data).toHaveLength(entries.length);
  });
});

describe.runIf(process.env.BRIXEL_TEST_PG)('the database drops the connections', () => {
  test('reads work again once the server has reconnected', async () => {
    const first = await admin.client.from('time_entries').select('id').limit(1);
    expect(first.error).toBeNull();
    sql(server, 'SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid();');
    // A read that meets a dropped connection fails as "try again" (503); the next one reconnects.
    const failures: number[] = [];
    let answered = 0;
    for (let attempt = 0; attempt < 6 && answered < 3; attempt++) {
      const { data, error, status } = await admin.client.from('time_entries').select('id').limit(1);
      if (error) failures.push(status);
      else if (data?.length === 1) answered++;
    }
    expect(answered).toBe(3);
    expect(failures.length).toBeLessThanOrEqual(3);
    expect(failures.every((status) => status === 503)).toBe(true);
  });
});
