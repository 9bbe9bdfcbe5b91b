import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { clientFor } from './support/clients';
import { startServer, type RunningServer } from './support/server';
import { inviteCodeOf, registerAdmin, registerMember, signUpConfirmed } from './support/users';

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

  it('keeps the first report of a weak password and clears it on false', async () => {
    const user = await signUpConfirmed(server, { name: 'Schwach' });
    const read = async () =>
      (await user.client.from('profiles').select('password_weak_since').eq('id', user.id).single()).data!.password_weak_since;
    expect(await read()).toBeNull();
    expect((await user.client.rpc('passwort_staerke_melden', { p_schwach: true })).error).toBeNull();
    const first = await read();
    expect(first).toBeTruthy();
    await new Promise((r) => setTimeout(r, 5));
    await user.client.rpc('passwort_staerke_melden', { p_schwach: true });
    expect(await read()).toBe(first);
    await user.client.rpc('passwort_staerke_melden', { p_schwach: false });
    expect(await read()).toBeNull();
  });
});
