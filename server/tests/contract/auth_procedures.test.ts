import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { clientFor } from './support/clients';
import { startServer, type RunningServer } from './support/server';
import { sql } from './support/seed';
import { STRONG_PASSWORD, inviteCodeOf, registerAdmin, registerMember, signUpConfirmed } from './support/users';

// "dachdecker" (breaks the rules) hashed as the server hashes passwords.
const WEAK = 'dachdecker';
const WEAK_HASH = '$argon2id$v=19$m=65536,t=2,p=1$qF+s145acrtSuHJ+Lo8JiA$yjg465MzR2wfG3vb1jpEzB7cFPwXPFvjF16G6bGMOH0';

let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

describe('account procedures', () => {
  it('creates one organisation per admin, even when two calls race', async () => {
    const user = await signUpConfirmed(server, { name: 'Renn Chef' });
    const params = {
      p_org_name: ' Malerbetrieb Rennen ', p_user_name: ' Renn Chef ', p_trade: 'Malerbetrieb',
      p_address: 'Hauptstr. 1', p_zip: '12345', p_city: 'Musterstadt', p_phone: '0123', p_email: 'info@maler.test', p_ceo: 'R. Chef',
    };
    const results = await Promise.all([user.client.rpc('create_org_for_admin', params), user.client.rpc('create_org_for_admin', params)]);
    expect(results.filter((r) => r.error === null)).toHaveLength(1);
    expect(results.find((r) => r.error)!.error!.message).toBe('Du gehörst bereits zu einem Betrieb.');

    const orgs = await user.client.from('organizations').select('*');
    expect(orgs.data).toHaveLength(1);
    const org = orgs.data![0];
    expect(org).toMatchObject({
      id: results.find((r) => !r.error)!.data, name: 'Malerbetrieb Rennen', owner_id: user.id, registration_trade: 'Malerbetrieb',
      address: 'Hauptstr. 1', zip: '12345', city: 'Musterstadt', phone: '0123', email: 'info@maler.test', ceo: 'R. Chef',
    });
    expect(org.invite_code).toMatch(/^[ABCDEFGHJKLMNPQRSTUVWXYZ23456789]{6}$/);
    const profile = await user.client.from('profiles').select('role, name, organization_id').eq('id', user.id).single();
    expect(profile.data).toEqual({ role: 'admin', name: 'Renn Chef', organization_id: org.id });
  });

  it('joins members with the invite code as "member", whatever the metadata claims', async () => {
    const admin = await registerAdmin(server, { orgName: 'Schreinerei Beitritt' });
    const code = await inviteCodeOf(admin);
    const member = await registerMember(server, ` ${code.toLowerCase()} `, { name: 'Max Mitarbeiter' });
    expect(member.organizationId).toBe(admin.organizationId);
    const sneaky = await signUpConfirmed(server, { name: 'Möchtegern', pendingRole: 'admin', role: 'admin' });
    const cases: Array<[string, string]> = [['ZZZZZZ', 'Ungültiger Einladungscode.'], [code, '']];
    for (const [invite, message] of cases) {
      const { error } = await sneaky.client.rpc('join_org_as_member', { p_invite_code: invite, p_user_name: 'Möchtegern' });
      expect(error?.message ?? '').toBe(message);
    }
    const roles = await admin.client.from('profiles').select('name, role').order('name');
    expect(roles.data).toEqual([
      { name: 'Chefin Test', role: 'admin' }, { name: 'Max Mitarbeiter', role: 'member' }, { name: 'Möchtegern', role: 'member' },
    ]);
    const again = await member.client.rpc('join_org_as_member', { p_invite_code: code, p_user_name: 'Max' });
    expect(again.error?.message).toBe('Du gehörst bereits zu einem Betrieb.');
  });

  it('validates invite codes with the publishable key alone, and stops a hammering client', async () => {
    const admin = await registerAdmin(server, { orgName: 'Gerüstbau Prüfung' });
    const code = await inviteCodeOf(admin);
    const anonymous = clientFor(server);
    const cases: Array<[string, unknown]> = [
      [code, { valid: true, org_name: 'Gerüstbau Prüfung' }],
      [code.toLowerCase(), { valid: true, org_name: 'Gerüstbau Prüfung' }],
      ['AAAAAA', { valid: false, org_name: null }],
      ['', { valid: false, org_name: null }],
    ];
    for (const [p_code, expected] of cases) expect((await anonymous.rpc('validate_invite_code', { p_code })).data).toEqual(expected);

    let last: { error: { code?: string; message: string } | null; status: number } | null = null;
    for (let i = 0; i < 30 && last?.status !== 429; i++) last = await anonymous.rpc('validate_invite_code', { p_code: 'BBBBBB' });
    expect(last?.status).toBe(429);
    expect(last?.error?.code).toBe('over_request_rate_limit');
    expect(last?.error?.message).toMatch(/after \d+ seconds?/);
    // Nothing else is reachable without a session.
    expect((await anonymous.rpc('passwort_staerke_melden', { p_schwach: true })).error?.code).toBe('42501');
  });

  it('keeps the weak-password mark to the server: a weak sign-in sets it, a good password clears it, a report changes nothing', async () => {
    const user = await signUpConfirmed(server, { name: 'Schwach' });
    const read = async () =>
      (await user.client.from('profiles').select('password_weak_since').eq('id', user.id).single()).data!.password_weak_since;
    const report = (p_schwach: boolean) => user.client.rpc('passwort_staerke_melden', { p_schwach });
    const signIn = async (password: string) => {
      const client = clientFor(server);
      expect((await client.auth.signInWithPassword({ email: user.email, password })).error).toBeNull();
      return client;
    };

    expect(await report(true)).toMatchObject({ error: null, data: null });
    expect(await read()).toBeNull();

    // A password from before the rules.
    sql(server, `UPDATE auth_users SET encrypted_password = '${WEAK_HASH}' WHERE id = '${user.id}';`);
    await signIn(WEAK);
    const since = await read();
    expect(since).toBeTruthy();
    const weakSession = await signIn(WEAK);
    expect(await read()).toBe(since);
    const reported = await report(false);
    expect(reported.error).toBeNull();
    expect(reported.data).toBeTruthy();
    expect(await read()).toBe(since);

    // Setting a new password clears it, and so does a sign-in with a password that passes.
    expect((await weakSession.auth.updateUser({ password: STRONG_PASSWORD })).error).toBeNull();
    expect(await read()).toBeNull();
    sql(server, `UPDATE profiles SET password_weak_since = '2026-01-01 00:00:00+00' WHERE id = '${user.id}';`);
    await signIn(STRONG_PASSWORD);
    expect(await read()).toBeNull();
  });
});
