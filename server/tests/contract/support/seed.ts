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

// Runs statements directly on the database; answers what they print, rows as "a|b" lines.
export function sql(server: RunningServer, statements: string): string {
  const out = server.databaseUrl
    ? execFileSync('psql', [server.databaseUrl, '-q', '-A', '-t', '-v', 'ON_ERROR_STOP=1'], { input: statements })
    : execFileSync('sqlite3', [join(server.dataDir, 'brixel.db')], { input: `.timeout 5000\n${statements}` });
  return out.toString().trim();
}

const quote = (text: string) => `'${text.replace(/'/g, "''")}'`;

// Creates an organisation directly in the database (test fixture only).
export function seedOrganization(server: RunningServer, name = 'Dachdeckerei Test'): string {
  const id = randomUUID();
  const code = randomUUID().replace(/-/g, '').slice(0, 6).toUpperCase();
  sql(server, `INSERT INTO organizations (id, name, invite_code, created_at) VALUES (${quote(id)}, ${quote(name)}, ${quote(code)}, '2026-01-01T00:00:00+00:00');`);
  return id;
}

// A person with a live session (the token names it), as after a sign-in.
export function seedUser(server: RunningServer, organizationId: string, role: Role, fields: Record<string, string | number> = {}): SeededUser {
  const id = randomUUID();
  const sessionId = randomUUID();
  const columns = Object.keys(fields);
  const values = Object.values(fields).map((v) => (typeof v === 'number' ? String(v) : quote(v)));
  sql(server, `INSERT INTO auth_users (id, email, created_at, updated_at, raw_user_meta_data) VALUES (${quote(id)}, ${quote(`${id}@example.test`)}, '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00', '{}');
INSERT INTO profiles (id, organization_id, name, role, is_superadmin, created_at${columns.map((c) => `, ${c}`).join('')}) VALUES (${quote(id)}, ${quote(organizationId)}, ${quote(`Person ${role}`)}, ${quote(role)}, false, '2026-01-01T00:00:00+00:00'${values.map((v) => `, ${v}`).join('')});
INSERT INTO auth_sessions (id, user_id, created_at) VALUES (${quote(sessionId)}, ${quote(id)}, '2026-01-01T00:00:00+00:00');`);
  const token = mintToken(server, id, { session_id: sessionId });
  return { id, organizationId, role, token, client: clientFor(server, token) };
}

export interface Business {
  org: string;
  owner: SeededUser;
  admin: SeededUser;
  polier: SeededUser;
  member: SeededUser;
  operator: SeededUser;  // a platform operator with the role member
}

// An organisation with an owner (admin), a second admin, a polier, a member and an operator.
export function seedBusiness(server: RunningServer, polierPermissions?: Record<string, boolean>, name = 'Zimmerei Rechte'): Business {
  const org = seedOrganization(server, name);
  const owner = seedUser(server, org, 'admin');
  const admin = seedUser(server, org, 'admin');
  const polier = seedUser(server, org, 'polier');
  const member = seedUser(server, org, 'member');
  const operator = seedUser(server, org, 'member');
  sql(server, `UPDATE organizations SET owner_id = ${quote(owner.id)}${
    polierPermissions ? `, polier_permissions = ${quote(JSON.stringify(polierPermissions))}` : ''} WHERE id = ${quote(org)};
UPDATE profiles SET is_superadmin = true WHERE id = ${quote(operator.id)};`);
  return { org, owner, admin, polier, member, operator };
}
