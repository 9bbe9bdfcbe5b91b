import { execFileSync } from 'node:child_process';
import { createHmac, randomBytes } from 'node:crypto';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { clientFor } from './support/clients';
import { sql } from './support/seed';
import { startServer, type RunningServer } from './support/server';
import {
  STRONG_PASSWORD, codeFrom, latestMailTo, linkFrom, outbox, registerAdmin, signUpConfirmed, uniqueEmail,
} from './support/users';

let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const authUrl = (path: string) => `${server.url}/auth/v1${path}`;

// Everything the database holds, as text.
const dump = () =>
  server.databaseUrl
    ? execFileSync('pg_dump', ['--data-only', server.databaseUrl], { encoding: 'utf8', maxBuffer: 64 << 20 })
    : execFileSync('sqlite3', [join(server.dataDir, 'brixel.db'), '.dump'], { encoding: 'utf8', maxBuffer: 64 << 20 });

async function post(path: string, body: unknown, headers: Record<string, string> = {}) {
  return fetch(authUrl(path), {
    method: 'POST',
    headers: { apikey: server.publishableKey, 'content-type': 'application/json', ...headers },
    body: typeof body === 'string' ? body : JSON.stringify(body),
  });
}

const readUser = (accessToken: string) =>
  fetch(authUrl('/user'), { headers: { apikey: server.publishableKey, authorization: `Bearer ${accessToken}` } });

// Keys and kinds of values, not the values themselves.
function shape(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(shape);
  if (value && typeof value === 'object')
    return Object.fromEntries(Object.entries(value).sort(([a], [b]) => a.localeCompare(b)).map(([k, v]) => [k, shape(v)]));
  return value === null ? null : typeof value;
}

function events(client: ReturnType<typeof clientFor>): string[] {
  const seen: string[] = [];
  client.auth.onAuthStateChange((event) => {
    if (event !== 'INITIAL_SESSION') seen.push(event);
  });
  return seen;
}

describe('sign-up, confirmation and sign-in', () => {
  it('runs the whole flow with the real client and creates exactly one profile', async () => {
    const email = uniqueEmail('Flow').toUpperCase();
    const client = clientFor(server);
    const seen = events(client);
    const signUp = await client.auth.signUp({
      email: `  ${email} `, password: STRONG_PASSWORD,
      options: { data: { name: 'Erika Muster', pendingRole: 'admin', orgName: 'Muster GmbH' } },
    });
    expect(signUp.error).toBeNull();
    expect(signUp.data.session).toBeNull();
    expect(signUp.data.user?.email).toBe(email.toLowerCase());
    expect(signUp.data.user?.user_metadata).toMatchObject({ name: 'Erika Muster', pendingRole: 'admin' });

    // Not confirmed yet: refused with the code the app translates.
    const early = await client.auth.signInWithPassword({ email, password: STRONG_PASSWORD });
    expect(early.error?.code).toBe('email_not_confirmed');

    const mail = latestMailTo(server, email);
    expect(mail.subject).toBe('Bestätige deine E-Mail-Adresse für Brixel');
    expect(mail.text).toContain('Hallo Erika Muster');
    expect(linkFrom(mail).startsWith(`${server.url}/auth/v1/verify?token=`)).toBe(true);
    const verified = await client.auth.verifyOtp({ email, token: codeFrom(mail), type: 'signup' });
    expect(verified.error).toBeNull();
    expect(verified.data.user?.email_confirmed_at).toBeTruthy();

    const signIn = await client.auth.signInWithPassword({ email, password: STRONG_PASSWORD });
    expect(signIn.error).toBeNull();
    const session = signIn.data.session!;
    const claims = JSON.parse(Buffer.from(session.access_token.split('.')[1], 'base64url').toString());
    expect(claims).toMatchObject({ sub: signIn.data.user!.id, role: 'authenticated', email: email.toLowerCase(), aal: 'aal1' });
    expect(claims.exp - claims.iat).toBeLessThanOrEqual(3600);
    expect(claims.session_id).toBeTruthy();
    expect(claims.amr[0].method).toBe('password');

    const profiles = await client.from('profiles').select('id, name, role, organization_id');
    expect(profiles.error).toBeNull();
    expect(profiles.data).toEqual([{ id: signIn.data.user!.id, name: 'Erika Muster', role: 'member', organization_id: null }]);

    const refreshed = await client.auth.refreshSession();
    expect(refreshed.error).toBeNull();
    expect(refreshed.data.session!.refresh_token).not.toBe(session.refresh_token);

    expect((await client.auth.signOut({ scope: 'local' })).error).toBeNull();
    expect(seen).toEqual(['SIGNED_IN', 'SIGNED_IN', 'TOKEN_REFRESHED', 'SIGNED_OUT']);
    // Nothing that could unlock the account reaches the log.
    for (const secret of [STRONG_PASSWORD, codeFrom(mail), session.refresh_token, session.access_token, linkFrom(mail).split('token=')[1].split('&')[0]])
      expect(server.log()).not.toContain(secret);
  });

  it('answers bad input with the documented codes and changes nothing', async () => {
    const taken = await signUpConfirmed(server, { name: 'Vorhanden' });
    const mailsBefore = outbox(server).length;
    const client = clientFor(server);
    const cases: Array<[string, () => Promise<{ error: { code?: string; message: string; status?: number } | null }>, string, RegExp?]> = [
      ['malformed address', () => client.auth.signUp({ email: 'kein-at-zeichen', password: STRONG_PASSWORD }), 'email_address_invalid', /unable to validate email address: invalid format/i],
      ['weak password', () => client.auth.signUp({ email: uniqueEmail(), password: 'kurz' }), 'weak_password', /password should be at least/i],
      ['missing digit', () => client.auth.signUp({ email: uniqueEmail(), password: 'NurBuchstabenHier' }), 'weak_password', /character of each/i],
      ['wrong password', () => client.auth.signInWithPassword({ email: taken.email, password: 'Falsch-Passwort-1' }), 'invalid_credentials', /invalid login credentials/i],
      ['unknown address', () => client.auth.signInWithPassword({ email: uniqueEmail(), password: STRONG_PASSWORD }), 'invalid_credentials', /invalid login credentials/i],
      ['wrong code', () => client.auth.verifyOtp({ email: taken.email, token: '00000000', type: 'signup' }), 'otp_expired', /expired or is invalid/i],
      ['unknown refresh token', () => client.auth.refreshSession({ refresh_token: 'nicht-vorhanden' }), 'refresh_token_not_found'],
    ];
    for (const [name, run, code, message] of cases) {
      const { error } = await run();
      expect(error, name).not.toBeNull();
      expect(error!.code, name).toBe(code);
      if (message) expect(error!.message, name).toMatch(message);
    }
    const weak = await client.auth.signUp({ email: uniqueEmail(), password: 'kurz' });
    expect((weak.error as { reasons?: string[] }).reasons).toEqual(['length', 'characters']);

    const raw = await post('/signup', '{"email": ');
    expect(raw.status).toBe(400);
    expect((await raw.json()).code).toBe('bad_json');
    const huge = await post('/signup', { email: uniqueEmail(), password: STRONG_PASSWORD, data: { x: 'x'.repeat(70_000) } });
    expect(huge.status).toBe(413);
    const noKey = await fetch(authUrl('/signup'), { method: 'POST', body: '{}' });
    expect(noKey.status).toBe(401);
    // None of the refused sign-ups created an account.
    expect(outbox(server)).toHaveLength(mailsBefore);
  });

  it('answers a sign-up for a taken address like one for a new address and tells the owner by mail', async () => {
    const owner = await signUpConfirmed(server, { name: 'Inhaberin' });
    const unconfirmed = uniqueEmail('offen');
    expect((await clientFor(server).auth.signUp({ email: unconfirmed, password: STRONG_PASSWORD })).error).toBeNull();
    // The confirmation just mailed counts against that address; start its minute afresh.
    sql(server, 'DELETE FROM auth_rate_limits;');
    const attempt = { password: 'Anderes-Passwort-9', options: { data: { name: 'Fremd', pendingRole: 'admin' } } };
    const fresh = await clientFor(server).auth.signUp({ email: uniqueEmail('neu'), ...attempt });
    expect(fresh.error).toBeNull();

    for (const email of [owner.email.toUpperCase(), unconfirmed]) {
      const before = outbox(server).length;
      const taken = await clientFor(server).auth.signUp({ email, ...attempt });
      expect(taken.error, email).toBeNull();
      expect(taken.data.session, email).toBeNull();
      expect(shape(taken.data.user), email).toEqual(shape(fresh.data.user));
      expect(taken.data.user, email).toMatchObject({ email: email.toLowerCase(), user_metadata: attempt.options.data, email_confirmed_at: null });
      expect(taken.data.user!.id, email).not.toBe(owner.id);
      // The owner gets a notice, no code.
      const mails = outbox(server).slice(before);
      expect(mails.map((m) => [m.to, m.subject]), email).toEqual([[email.toLowerCase(), 'Jemand wollte sich mit deiner E-Mail-Adresse registrieren']]);
      expect(mails[0].text).toContain('Passwort vergessen?');
      expect(() => codeFrom(mails[0])).toThrow();
    }
    // Nothing of the account changed.
    expect((await clientFor(server).auth.signInWithPassword({ email: owner.email, password: attempt.password })).error?.code).toBe('invalid_credentials');
    const signIn = await clientFor(server).auth.signInWithPassword({ email: owner.email, password: owner.password });
    expect(signIn.data.user?.user_metadata).toEqual({ name: 'Inhaberin' });

    // Again within the minute: the same mail limit for both.
    for (const email of [fresh.data.user!.email!, owner.email]) {
      const again = await post('/signup', { email, password: attempt.password });
      expect(again.status, email).toBe(429);
      expect((await again.json()).code, email).toBe('over_email_send_rate_limit');
    }
  });

  it('rejects tampered and expired access tokens', async () => {
    const user = await signUpConfirmed(server, { name: 'Token' });
    const [head, body] = user.session.access_token.split('.');
    const claims = JSON.parse(Buffer.from(body, 'base64url').toString());
    const sign = (payload: object) => {
      const b = Buffer.from(JSON.stringify(payload)).toString('base64url');
      return `${head}.${b}.${createHmac('sha256', server.jwtSecret).update(`${head}.${b}`).digest('base64url')}`;
    };
    const forged = `${head}.${Buffer.from(JSON.stringify({ ...claims, sub: 'someone-else' })).toString('base64url')}.${user.session.access_token.split('.')[2]}`;
    const expired = sign({ ...claims, exp: Math.floor(Date.now() / 1000) - 10 });
    for (const token of [forged, expired, 'not.a.token']) {
      const res = await fetch(authUrl('/user'), { headers: { apikey: server.publishableKey, authorization: `Bearer ${token}` } });
      expect(res.status).toBe(403);
      expect((await res.json()).code).toBe('bad_jwt');
      const rest = await clientFor(server, token).from('profiles').select('id');
      expect(rest.error?.code).toBe('PGRST301');
    }
  });
});

describe('sessions', () => {
  it('rotates refresh tokens and revokes the session when an old one comes back', async () => {
    const user = await signUpConfirmed(server, { name: 'Rotation' });
    const first = user.session.refresh_token;
    const second = await user.client.auth.refreshSession();
    expect(second.error).toBeNull();
    // Later than a retry of a lost answer could be.
    sql(server, `UPDATE auth_refresh_tokens SET created_at = '2000-01-01 00:00:00+00'
      WHERE session_id IN (SELECT id FROM auth_sessions WHERE user_id = '${user.id}');`);
    const reused = await clientFor(server).auth.refreshSession({ refresh_token: first });
    expect(reused.error?.code).toBe('refresh_token_already_used');
    // The whole family is gone, including the token handed out by the rotation.
    const after = await clientFor(server).auth.refreshSession({ refresh_token: second.data.session!.refresh_token });
    expect(after.error?.code).toBe('refresh_token_not_found');
    const res = await fetch(authUrl('/user'), {
      headers: { apikey: server.publishableKey, authorization: `Bearer ${second.data.session!.access_token}` },
    });
    expect((await res.json()).code).toBe('session_not_found');
  });

  it('answers a retried refresh with the same successor until that one is used', async () => {
    const user = await signUpConfirmed(server, { name: 'Funkloch' });
    const first = user.session.refresh_token;
    const refresh = () => post('/token?grant_type=refresh_token', { refresh_token: first });
    // The answer was lost on the way: asked twice at once, then once more.
    const answers = [...(await Promise.all([refresh(), refresh()])), await refresh()];
    expect(answers.map((a) => a.status)).toEqual([200, 200, 200]);
    const sessions = await Promise.all(answers.map((a) => a.json()));
    const successor = sessions[0].refresh_token;
    expect(successor).not.toBe(first);
    expect(sessions.map((s) => s.refresh_token)).toEqual([successor, successor, successor]);
    for (const s of sessions) expect((await readUser(s.access_token)).status).toBe(200);
    expect(dump()).not.toContain(successor);

    // Once the successor is in use, the first token coming back is a copy: the session ends.
    const next = await clientFor(server).auth.refreshSession({ refresh_token: successor });
    expect(next.error).toBeNull();
    expect((await (await refresh()).json()).code).toBe('refresh_token_already_used');
    expect((await (await readUser(next.data.session!.access_token)).json()).code).toBe('session_not_found');
  });

  it.each([
    ['local', [false, true, true]],
    ['others', [true, false, false]],
    ['global', [false, false, false]],
  ] as const)('sign-out with scope %s ends the right sessions', async (scope, alive) => {
    const user = await signUpConfirmed(server, { name: `Scope ${scope}` });
    const others = [clientFor(server), clientFor(server)];
    for (const c of others) expect((await c.auth.signInWithPassword({ email: user.email, password: user.password })).error).toBeNull();
    const tokens = [user.client, ...others].map(async (c) => (await c.auth.getSession()).data.session!.refresh_token);
    const refreshTokens = await Promise.all(tokens);
    expect((await user.client.auth.signOut({ scope })).error).toBeNull();
    const result = await Promise.all(refreshTokens.map((t) => clientFor(server).auth.refreshSession({ refresh_token: t })));
    expect(result.map((r) => r.error === null)).toEqual(alive);
  });

  it('reads and updates the user: metadata merge, password rules, new password works', async () => {
    const user = await signUpConfirmed(server, { name: 'Update', pendingRole: 'member', inviteCode: 'ABCDEF' });
    const got = await user.client.auth.getUser();
    expect(got.data.user?.user_metadata).toMatchObject({ name: 'Update', pendingRole: 'member' });
    const cleared = await user.client.auth.updateUser({ data: { pendingRole: null, inviteCode: null, extra: 1 } });
    expect(cleared.error).toBeNull();
    expect(cleared.data.user?.user_metadata).toEqual({ name: 'Update', extra: 1 });

    const cases: Array<[string, string]> = [['kurz', 'weak_password'], [user.password, 'same_password']];
    for (const [password, code] of cases) expect((await user.client.auth.updateUser({ password })).error?.code).toBe(code);
    const next = 'Neues-Passwort-77';
    expect((await user.client.auth.updateUser({ password: next })).error).toBeNull();
    expect((await clientFor(server).auth.signInWithPassword({ email: user.email, password: user.password })).error?.code).toBe('invalid_credentials');
    expect((await clientFor(server).auth.signInWithPassword({ email: user.email, password: next })).error).toBeNull();
  });
});

describe('password change', () => {
  const NEW = 'Neues-Passwort-88';
  // When the session last proved its owner, moved back instead of waiting.
  const provedAgo = (userId: string, method: string, seconds: number) =>
    sql(server, `UPDATE auth_sessions SET amr = '[{"method":"${method}","timestamp":${Math.floor(Date.now() / 1000) - seconds}}]'
      WHERE user_id = '${userId}';`);
  const cases: Array<[string, string, number, { current_password?: string; refreshed?: boolean }, string | null]> = [
    ['sign-in a minute ago', 'password', 60, {}, null],
    ['sign-in an hour ago', 'password', 3600, {}, 'reauthentication_needed'],
    ['sign-in an hour ago, token refreshed since', 'password', 3600, { refreshed: true }, 'reauthentication_needed'],
    ['sign-in an hour ago, wrong current password', 'password', 3600, { current_password: 'Falsch-Passwort-1' }, 'invalid_credentials'],
    ['sign-in an hour ago, current password', 'password', 3600, { current_password: STRONG_PASSWORD }, null],
    ['second factor two minutes ago', 'totp', 120, {}, null],
    ['recovery code half an hour ago', 'recovery', 1800, {}, null],
    ['recovery code two hours ago', 'recovery', 7200, {}, 'reauthentication_needed'],
  ];
  it.each(cases)('%s', async (_name, method, seconds, { refreshed, ...proof }, code) => {
    const user = await signUpConfirmed(server, { name: 'Wechsel' });
    provedAgo(user.id, method, seconds);
    if (refreshed) expect((await user.client.auth.refreshSession()).error).toBeNull();
    const { error } = await user.client.auth.updateUser({ password: NEW, ...proof });
    expect(error?.code ?? null).toBe(code);
    if (code === 'reauthentication_needed') {
      expect(error?.status).toBe(401);
      // Other changes of the user need no proof.
      expect((await user.client.auth.updateUser({ data: { spaeter: true } })).error).toBeNull();
    }
    const withNew = await clientFor(server).auth.signInWithPassword({ email: user.email, password: NEW });
    expect(withNew.error === null).toBe(code === null);
  });
});

describe('recovery', () => {
  it('mails a code for known addresses only, answers the same for unknown ones, and the code yields a recovery session', async () => {
    const user = await signUpConfirmed(server, { name: 'Vergesslich' });
    const client = clientFor(server);
    const seen = events(client);
    const before = outbox(server).length;
    expect((await client.auth.resetPasswordForEmail(uniqueEmail(), { redirectTo: 'brixel://reset-password' })).error).toBeNull();
    expect(outbox(server).length).toBe(before);
    expect((await client.auth.resetPasswordForEmail(user.email, { redirectTo: 'brixel://reset-password' })).error).toBeNull();
    const mail = latestMailTo(server, user.email);
    expect(mail.subject).toBe('Dein Code zum Zurücksetzen des Passworts');
    const code = codeFrom(mail);
    expect(code).toMatch(/^\d{8}$/);

    expect((await client.auth.verifyOtp({ email: user.email, token: '12345678', type: 'recovery' })).error?.code).toBe('otp_expired');
    const spaced = `${code.slice(0, 4)} ${code.slice(4)}`;
    const verified = await client.auth.verifyOtp({ email: user.email, token: spaced, type: 'recovery' });
    expect(verified.error).toBeNull();
    expect(seen).toEqual(['PASSWORD_RECOVERY']);
    const claims = JSON.parse(Buffer.from(verified.data.session!.access_token.split('.')[1], 'base64url').toString());
    expect(claims.amr[0].method).toBe('recovery');
    expect((await client.auth.updateUser({ password: 'Wieder-Da-2026' })).error).toBeNull();
    // A code works once.
    expect((await clientFor(server).auth.verifyOtp({ email: user.email, token: code, type: 'recovery' })).error?.code).toBe('otp_expired');

    // A second request within the minute is refused with the wait time.
    const again = await client.auth.resetPasswordForEmail(user.email);
    expect(again.error?.code).toBe('over_email_send_rate_limit');
    expect(again.error?.status).toBe(429);
    expect(again.error?.message).toMatch(/after \d+ seconds?/);
  });

  it('confirms through the mailed link with PKCE: the code only works with the verifier of the browser that asked', async () => {
    const email = uniqueEmail('pkce');
    const store = new Map<string, string>();
    const storage = {
      getItem: (k: string) => store.get(k) ?? null,
      setItem: (k: string, v: string) => void store.set(k, v),
      removeItem: (k: string) => void store.delete(k),
    };
    const pkce = createClient(server.url, server.publishableKey, {
      auth: { flowType: 'pkce', storage, persistSession: true, autoRefreshToken: false, detectSessionInUrl: false },
      realtime: { transport: WebSocket as never },
    });
    expect((await pkce.auth.signUp({ email, password: STRONG_PASSWORD, options: { emailRedirectTo: `${server.url}/login` } })).error).toBeNull();
    const link = linkFrom(latestMailTo(server, email));

    const foreign = await fetch(link.replace(/redirect_to=[^&]*/, 'redirect_to=https%3A%2F%2Fevil.example%2F'), { redirect: 'manual' });
    expect(foreign.status).toBe(303);
    const location = new URL(foreign.headers.get('location')!);
    expect(location.origin).toBe(server.url);
    expect(location.hash).toBe('');
    const authCode = location.searchParams.get('code')!;
    expect(authCode).toBeTruthy();

    // Someone without the verifier gets nothing; the code is spent either way.
    const wrongVerifier = randomBytes(32).toString('base64url');
    const stolen = await post('/token?grant_type=pkce', { auth_code: authCode, code_verifier: wrongVerifier });
    expect((await stolen.json()).code).toBe('bad_code_verifier');
    const relink = await fetch(link, { redirect: 'manual' });
    expect(relink.headers.get('location')).toContain('error_code=otp_expired');

    // The browser that holds the verifier exchanges its recovery code and gets a recovery session.
    const seen = events(pkce as never);
    expect((await pkce.auth.resetPasswordForEmail(email, { redirectTo: `${server.url}/reset-password` })).error).toBeNull();
    const recovery = await fetch(linkFrom(latestMailTo(server, email)), { redirect: 'manual' });
    const back = new URL(recovery.headers.get('location')!);
    expect(back.pathname).toBe('/reset-password');
    const exchanged = await pkce.auth.exchangeCodeForSession(back.searchParams.get('code')!);
    expect(exchanged.error).toBeNull();
    expect(exchanged.data.user?.email).toBe(email);
    expect(seen).toContain('PASSWORD_RECOVERY');

    // Without PKCE a recovery link carries no session at all.
    const plain = await signUpConfirmed(server, { name: 'Ohne PKCE' });
    expect((await clientFor(server).auth.resetPasswordForEmail(plain.email)).error).toBeNull();
    const implicit = await fetch(linkFrom(latestMailTo(server, plain.email)), { redirect: 'manual' });
    const target = implicit.headers.get('location')!;
    expect(target).not.toContain('access_token');
    expect(target).toContain('error_code=');
  });
});
