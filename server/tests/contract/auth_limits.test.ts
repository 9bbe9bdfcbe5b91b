import { createHash } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { clientFor } from './support/clients';
import { sql } from './support/seed';
import { startServer, type RunningServer } from './support/server';
import {
  STRONG_PASSWORD, codeFrom, inviteCodeOf, latestMailTo, registerAdmin, signUpConfirmed, uniqueEmail, type RegisteredUser,
} from './support/users';

// Clients are told apart by their address: each test speaks from loopback addresses of its own.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const refusal = { code: 'over_request_rate_limit', message: expect.stringMatching(/after \d+ seconds?/) };

describe('guessing a secret of one account', () => {
  // Each kind: a fresh account and a try at its secret, right or wrong, from a given client address.
  const kinds = [
    ['password', async () => {
      const user = await signUpConfirmed(server, { name: 'Ziel' });
      return (from: string, right: boolean) =>
        clientFor(server, undefined, from).auth.signInWithPassword({ email: user.email, password: right ? user.password : `Falsch-${Math.random()}-Pw1` });
    }, 'invalid_credentials'],
    ['mailed code', async () => {
      const email = uniqueEmail('code');
      expect((await clientFor(server).auth.signUp({ email, password: STRONG_PASSWORD })).error).toBeNull();
      const code = codeFrom(latestMailTo(server, email));
      return (from: string, right: boolean) =>
        clientFor(server, undefined, from).auth.verifyOtp({ email, token: right ? code : String((Number(code) + 1) % 1e8).padStart(8, '0'), type: 'signup' });
    }, 'otp_expired'],
  ] as const;

  it.each(kinds)('%s: a guessing client locks out only itself, not the owner on another client', async (_kind, account, wrongCode) => {
    const attempt = await account();
    let refused = null;
    for (let i = 0; i < 30 && !refused; i++) {
      const { error } = await attempt('127.0.0.2', false);
      if (error?.status === 429) refused = error;
      else expect(error?.code).toBe(wrongCode);
    }
    expect(refused).toMatchObject(refusal);
    // That client stays locked out of this account, even with the right secret …
    expect((await attempt('127.0.0.2', true)).error?.status).toBe(429);
    // … while the owner gets in from elsewhere, and the guesser's client still reaches other accounts.
    expect((await attempt('127.0.0.3', true)).error).toBeNull();
    expect((await (await account())('127.0.0.2', true)).error).toBeNull();
  });

  it('still stops guessing spread over many clients, at a hundred tries per address', async () => {
    const owner = await signUpConfirmed(server, { name: 'Verteilt' });
    // Ninety-nine tries from many clients already (a hundred real ones would take minutes of hashing).
    const bucket = createHash('sha256').update(`sign_in_address\n${owner.email}`).digest('hex');
    sql(server, `UPDATE auth_rate_limits SET hits = 99 WHERE bucket = '${bucket}';`);
    const last = await clientFor(server, undefined, '127.0.0.10').auth.signInWithPassword({ email: owner.email, password: 'Falsch-Passwort-1' });
    expect(last.error?.code).toBe('invalid_credentials');
    const fresh = await clientFor(server, undefined, '127.0.0.11').auth.signInWithPassword({ email: owner.email, password: owner.password });
    expect(fresh.error).toMatchObject({ status: 429, ...refusal });
  });
});

describe('invite codes', () => {
  // Codes with 0 or 1 are never handed out.
  const wrong = (i: number) => `ZZ01${String(i).padStart(2, '0')}`;
  let admin: RegisteredUser;
  let code: string;
  beforeAll(async () => {
    admin = await registerAdmin(server, { orgName: 'Zimmerei Budget' });
    code = await inviteCodeOf(admin);
  });

  const join = (from: string, user: { session: { access_token: string } }, p_invite_code: string) =>
    clientFor(server, user.session.access_token, from).rpc('join_org_as_member', { p_invite_code, p_user_name: 'Rater' });
  const check = (from: string, p_code: string, token?: string) =>
    clientFor(server, token, from).rpc('validate_invite_code', { p_code });

  it('counts codes tried by joining and by checking on one budget, per user and per client address', async () => {
    const guesser = await signUpConfirmed(server, { name: 'Rater' });
    // Ten tries per user in five minutes: wrong codes count although each join is refused.
    // A try refused by the limit counts nowhere.
    for (let i = 0; i < 10; i++) expect((await join('127.0.1.1', guesser, wrong(i))).error?.message).toBe('Ungültiger Einladungscode.');
    const afterwards = [
      ['join, same address', () => join('127.0.1.1', guesser, code)],
      ['join, other address', () => join('127.0.1.2', guesser, code)],
      ['check while signed in', () => check('127.0.1.3', code, guesser.session.access_token)],
    ] as const;
    for (const [name, call] of afterwards) {
      const { error, status } = await call();
      expect(status, name).toBe(429);
      expect(error, name).toMatchObject(refusal);
    }

    // Twenty tries per address: the ten joins and ten anonymous checks use up 127.0.1.1.
    for (let i = 0; i < 10; i++) expect((await check('127.0.1.1', wrong(i))).data).toEqual({ valid: false, org_name: null });
    expect((await check('127.0.1.1', code)).status).toBe(429);
    const newcomer = await signUpConfirmed(server, { name: 'Neu' });
    expect((await join('127.0.1.1', newcomer, code)).status).toBe(429);
    // Other addresses and users are untouched.
    expect((await check('127.0.1.4', code)).data).toEqual({ valid: true, org_name: 'Zimmerei Budget' });
    const joined = await join('127.0.1.4', newcomer, code);
    expect(joined.error).toBeNull();
    expect(joined.data).toBe(admin.organizationId);
  });

  it('lets no parallel tries slip past the limit', async () => {
    const answers = await Promise.all(Array.from({ length: 30 }, (_, i) => check('127.0.1.9', wrong(i))));
    expect(answers.filter((a) => a.status === 200)).toHaveLength(20);
    expect(answers.filter((a) => a.status === 429)).toHaveLength(10);
  });
});
