import { createHmac, randomUUID } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import type { SupabaseClient } from '@supabase/supabase-js';
import { clientFor } from './clients';
import type { RunningServer } from './server';

export type Role = 'admin' | 'polier' | 'member';

export interface SeededUser {
  id: string;
  organizationId: string;
  role: Role;
  token: string;
  client: SupabaseClient;
}

function b64url(data: string | Buffer): string {
  return Buffer.from(data).toString('base64url');
}

// An access token as the session service issues it, signed with the server's secret.
export function mintToken(server: RunningServer, userId: string, extra: Record<string, unknown> = {}): string {
  const now = Math.floor(Date.now() / 1000);
  const head = b64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }));
  const body = b64url(JSON.stringify({
    sub: userId, role: 'authenticated', aal: 'aal1', session_id: randomUUID(),
    email: `${userId}@example.test`, iat: now, exp: now + 3600, ...extra,
  }));
  const signature = createHmac('sha256', server.jwtSecret).update(`${head}.${body}`).digest('base64url');
  return `${head}.${body}.${signature}`;
}

export function sql(server: RunningServer, statements: string): void {
  if (server.databaseUrl) execFileSync('psql', [server.databaseUrl, '-q', '-v', 'ON_ERROR_STOP=1'], { input: statements });
  else execFileSync('sqlite3', [join(server.dataDir, 'brixel.db')], { input: `PRAGMA busy_timeout=5000;\n${statements}` });
}

const quote = (text: string) => `'${text.replace(/'/g, "''")}'`;

// Creates an organisation directly in the database (test fixture only).
export function seedOrganization(server: RunningServer, name = 'Dachdeckerei Test'): string {
  const id = randomUUID();
  const code = randomUUID().replace(/-/g, '').slice(0, 6).toUpperCase();
  sql(server, `INSERT INTO organizations (id, name, invite_code, created_at) VALUES (${quote(id)}, ${quote(name)}, ${quote(code)}, '2026-01-01T00:00:00+00:00');`);
  return id;
}

export function seedUser(server: RunningServer, organizationId: string, role: Role, fields: Record<string, string | number> = {}): SeededUser {
  const id = randomUUID();
  const columns = Object.keys(fields);
  const values = Object.values(fields).map((v) => (typeof v === 'number' ? String(v) : quote(v)));
  sql(server, `INSERT INTO auth_users (id, email, created_at, updated_at, raw_user_meta_data) VALUES (${quote(id)}, ${quote(`${id}@example.test`)}, '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00', '{}');
INSERT INTO profiles (id, organization_id, name, role, is_superadmin, created_at${columns.map((c) => `, ${c}`).join('')}) VALUES (${quote(id)}, ${quote(organizationId)}, ${quote(`Person ${role}`)}, ${quote(role)}, false, '2026-01-01T00:00:00+00:00'${values.map((v) => `, ${v}`).join('')});`);
  const token = mintToken(server, id);
  return { id, organizationId, role, token, client: clientFor(server, token) };
}
