import { createHmac } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { clientFor } from './support/clients';
import { startServer, type RunningServer } from './support/server';
import { registerAdmin, type RegisteredUser } from './support/users';

let server: RunningServer;
let admin: RegisteredUser;
beforeAll(async () => {
  server = await startServer();
  admin = await registerAdmin(server, { orgName: 'Dachdeckerei Zwei Faktor' });
});
afterAll(async () => {
  await server?.stop();
});

// RFC 6238 from the secret the server handed out; `shift` moves by 30-second steps.
function totp(secret: string, shift = 0): string {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = '';
  for (const c of secret.replace(/=+$/, '')) bits += alphabet.indexOf(c).toString(2).padStart(5, '0');
  const key = Buffer.from(bits.match(/.{8}/g)!.map((b) => parseInt(b, 2)));
  const counter = Buffer.alloc(8);
  counter.writeBigUInt64BE(BigInt(Math.floor(Date.now() / 30_000) + shift));
  const digest = createHmac('sha1', key).update(counter).digest();
  const offset = digest[digest.length - 1] & 15;
  return String((digest.readUInt32BE(offset) & 0x7fffffff) % 1_000_000).padStart(6, '0');
}

async function signIn(user: RegisteredUser): Promise<SupabaseClient> {
  const client = clientFor(server);
  const { error } = await client.auth.signInWithPassword({ email: user.email, password: user.password });
  expect(error).toBeNull();
  return client;
}

async function verify(client: SupabaseClient, factorId: string, code: string) {
  return client.auth.mfa.challengeAndVerify({ factorId, code });
}

describe('TOTP second factor', () => {
  const secrets: Record<string, string> = {};
  const ids: Record<string, string> = {};

  it('enrols with QR code and URI, verifies, and lifts the session to aal2', async () => {
    const { data, error } = await admin.client.auth.mfa.enroll({ factorType: 'totp', friendlyName: 'Handy', issuer: 'Brixel' });
    expect(error).toBeNull();
    expect(data!.totp.qr_code.startsWith('data:image/svg+xml;utf-8,<svg')).toBe(true);
    expect(data!.totp.qr_code).not.toMatch(/[#%]/);
    expect(data!.totp.uri).toMatch(/^otpauth:\/\/totp\/Brixel:.+\?secret=[A-Z2-7]{32}&issuer=Brixel/);
    secrets.handy = data!.totp.secret;
    ids.handy = data!.id;

    expect((await verify(admin.client, ids.handy, totp(secrets.handy, 5))).error?.code).toBe('mfa_verification_failed');
    const code = totp(secrets.handy);
    const ok = await verify(admin.client, ids.handy, code);
    expect(ok.error).toBeNull();
    const level = await admin.client.auth.mfa.getAuthenticatorAssuranceLevel();
    expect(level.data).toMatchObject({ currentLevel: 'aal2', nextLevel: 'aal2' });
    expect(level.data!.currentAuthenticationMethods.map((m) => m.method)).toEqual(['totp', 'password']);
    // The same code is not taken twice.
    expect((await verify(admin.client, ids.handy, code)).error?.code).toBe('mfa_verification_failed');
    const factors = await admin.client.auth.mfa.listFactors();
    expect(factors.data!.totp.map((f) => [f.friendly_name, f.status])).toEqual([['Handy', 'verified']]);
  });

  it('keeps an aal1 session away from business data and factor changes until a code is given', async () => {
    const client = await signIn(admin);
    const level = await client.auth.mfa.getAuthenticatorAssuranceLevel();
    expect(level.data).toMatchObject({ currentLevel: 'aal1', nextLevel: 'aal2' });

    const own = await client.from('profiles_sichtbar').select('id, role');
    expect(own.data).toEqual([{ id: admin.id, role: 'admin' }]);
    expect((await client.from('organizations').select('id')).data).toEqual([]);
    expect((await client.rpc('create_org_for_admin', { p_org_name: 'Zweitbetrieb', p_user_name: 'X' })).error?.code).toBe('42501');

    const refused: Array<[string, () => Promise<{ error: { code?: string; message: string } | null }>]> = [
      ['enrol', () => client.auth.mfa.enroll({ factorType: 'totp', friendlyName: 'Tablet' })],
      ['unenrol', () => client.auth.mfa.unenroll({ factorId: ids.handy })],
      ['password', () => client.auth.updateUser({ password: 'Anderes-Passwort-9' })],
    ];
    for (const [name, run] of refused) {
      const { error } = await run();
      expect(error?.code, name).toBe('insufficient_aal');
    }
    expect((await client.auth.mfa.enroll({ factorType: 'totp', friendlyName: 'Tablet' })).error?.message).toMatch(/aal2 required/i);

    expect((await verify(client, ids.handy, totp(secrets.handy, 1))).error).toBeNull();
    expect((await client.from('organizations').select('id')).data).toEqual([{ id: admin.organizationId }]);
  });

  it('accepts a code of any of two factors, refuses unknown factors and duplicate names', async () => {
    const conflict = await admin.client.auth.mfa.enroll({ factorType: 'totp', friendlyName: 'Handy' });
    expect(conflict.error?.code).toBe('mfa_factor_name_conflict');
    const tablet = await admin.client.auth.mfa.enroll({ factorType: 'totp', friendlyName: 'Tablet' });
    expect(tablet.error).toBeNull();
    secrets.tablet = tablet.data!.totp.secret;
    ids.tablet = tablet.data!.id;
    expect((await verify(admin.client, ids.tablet, totp(secrets.tablet))).error).toBeNull();

    const client = await signIn(admin);
    // As the app does: try each verified factor in turn with the one code.
    const code = totp(secrets.tablet, 1);
    expect((await verify(client, ids.handy, code)).error?.code).toBe('mfa_verification_failed');
    expect((await verify(client, ids.tablet, code)).error).toBeNull();
    expect((await client.auth.mfa.challenge({ factorId: '00000000-0000-4000-8000-000000000000' })).error?.code).toBe('mfa_factor_not_found');

    // Removing a way with a code from another way.
    expect((await client.auth.mfa.unenroll({ factorId: ids.handy })).error).toBeNull();
    const left = await client.auth.mfa.listFactors();
    expect(left.data!.totp.map((f) => f.friendly_name)).toEqual(['Tablet']);
  });

  it('limits the number of factors', async () => {
    const client = admin.client;
    let last: { code?: string } | null = null;
    for (let i = 0; i < 12 && !last; i++) {
      const { error } = await client.auth.mfa.enroll({ factorType: 'totp', friendlyName: `Entwurf ${i}` });
      last = error;
    }
    expect(last?.code).toBe('too_many_enrolled_mfa_factors');
    const { data } = await client.auth.mfa.listFactors();
    for (const f of data!.all.filter((f) => f.status !== 'verified')) expect((await client.auth.mfa.unenroll({ factorId: f.id })).error).toBeNull();
  });

  it('honours mfa_only_operations: an aal1 session then reaches the business data', async () => {
    expect((await admin.client.from('organizations').update({ mfa_only_operations: true }).eq('id', admin.organizationId)).error).toBeNull();
    const client = await signIn(admin);
    expect((await client.from('organizations').select('id, mfa_only_operations')).data).toEqual([
      { id: admin.organizationId, mfa_only_operations: true },
    ]);
    expect((await client.auth.mfa.getAuthenticatorAssuranceLevel()).data?.nextLevel).toBe('aal2');
  });

  it('rate-limits code attempts per factor', async () => {
    const client = await signIn(admin);
    let error: { code?: string; status?: number; message: string } | null = null;
    for (let i = 0; i < 20 && error?.status !== 429; i++) ({ error } = await verify(client, ids.tablet, '000000'));
    expect(error?.status).toBe(429);
    expect(error?.code).toBe('over_request_rate_limit');
    expect(error?.message).toMatch(/after \d+ seconds?/);
  });
});
