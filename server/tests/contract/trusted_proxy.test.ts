import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { startServer, type RunningServer } from './support/server';
import { sql } from './support/seed';

const CLIENT_A = '203.0.113.7';
const CLIENT_B = '198.51.100.23';
const PASSWORD = 'Falsches-Passwort-2026';

// Accounts without a password: each sign-in is counted and refused without hashing work.
function seedAccounts(server: RunningServer, count: number): string[] {
  const emails = Array.from({ length: count }, () => `proxy-${randomUUID().slice(0, 12)}@example.test`);
  sql(server, emails.map((email) => `INSERT INTO auth_users (id, email, created_at, updated_at, raw_user_meta_data) `
    + `VALUES ('${randomUUID()}', '${email}', '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00', '{}');`).join('\n'));
  return emails;
}

const clients = new Map<string, SupabaseClient>();

// Signs in through the JS client as a proxy would pass the request on.
async function signIn(server: RunningServer, forwardedFor: string, email: string): Promise<number | undefined> {
  const key = `${server.url} ${forwardedFor}`;
  if (!clients.has(key)) {
    clients.set(key, createClient(server.url, server.publishableKey, {
      auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
      realtime: { transport: WebSocket as never },
      global: { headers: { 'X-Forwarded-For': forwardedFor } },
    }));
  }
  const { error } = await clients.get(key)!.auth.signInWithPassword({ email, password: PASSWORD });
  return error?.status;
}

// Uses up the per-client sign-in limit; no address is tried often enough to hit its own limit.
async function exhaust(server: RunningServer, forwardedFor: string): Promise<void> {
  const emails = seedAccounts(server, 60);
  for (let attempt = 0; attempt < emails.length * 5; attempt++) {
    const status = await signIn(server, forwardedFor, emails[attempt % emails.length]);
    if (status === 429) return;
    expect(status).toBe(400);
  }
  throw new Error('the sign-in limit was never reached');
}

describe.each([
  { name: 'behind a proxy named by --trusted-proxy', args: ['--trusted-proxy', '127.0.0.1'], env: {}, separate: true },
  { name: 'behind a proxy network named by BRIXEL_TRUSTED_PROXY', args: [],
    env: { BRIXEL_TRUSTED_PROXY: '10.0.0.0/8, 127.0.0.0/8' }, separate: true },
  { name: 'without a trusted proxy', args: [], env: {}, separate: false },
  { name: 'from a peer that is not the trusted proxy', args: ['--trusted-proxy', '192.0.2.10'], env: {}, separate: false },
])('sign-in limits $name', ({ args, env, separate }) => {
  let server: RunningServer;
  beforeAll(async () => {
    server = await startServer(args, env);
  });
  afterAll(async () => server?.stop());

  it(separate ? 'count every forwarded client on its own' : 'ignore X-Forwarded-For', async () => {
    await exhaust(server, CLIENT_A);
    const [fresh, forged, again] = seedAccounts(server, 3);
    expect(await signIn(server, CLIENT_B, fresh)).toBe(separate ? 400 : 429);
    // Entries left of the proxy's own are the client's word and do not count.
    expect(await signIn(server, `${CLIENT_B}, ${CLIENT_A}`, forged)).toBe(429);
    expect(await signIn(server, CLIENT_A, again)).toBe(429);
  });
});
