import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { clientFor } from './support/clients';
import { seedBusiness, seedOrganization, seedUser, sql, type Role, type SeededUser } from './support/seed';
import { startServer, type RunningServer } from './support/server';
import { inviteCodeOf, registerAdmin, registerMember, signUpConfirmed } from './support/users';

let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const BESITZER_ROLLE = 'Die Rolle des Besitzers kann nicht geändert werden.';
const LETZTER_ADMIN = 'Der letzte Admin kann nicht zurückgestuft werden. Befördere zuerst einen anderen Mitarbeiter zum Admin.';
const NUR_ADMINS = 'Nur Admins können das Team verwalten.';
const FREMD = 'Dieser Mitarbeiter gehört nicht zu deinem Betrieb.';

const q = (t: string) => `'${t.replace(/'/g, "''")}'`;

const betrieb = (polierPermissions?: Record<string, boolean>) => seedBusiness(server, polierPermissions);

async function rolle(reader: SeededUser, id: string): Promise<{ role: Role; organization_id: string | null } | null> {
  const { data } = await reader.client.from('profiles').select('role, organization_id').eq('id', id).maybeSingle();
  return data as never;
}

describe('set_member_role', () => {
  it('refuses non-admins, strangers, the owner, operators and the last admin; admins change roles', async () => {
    const b = betrieb({ manage_team: true, manage_settings: true });
    const fremd = betrieb();
    const setRole = (who: SeededUser, p_user_id: string, p_role: string) => who.client.rpc('set_member_role', { p_user_id, p_role });
    const cases: Array<[string, () => ReturnType<typeof setRole>, string | null]> = [
      ['member promotes itself', () => setRole(b.member, b.member.id, 'admin'), NUR_ADMINS],
      ['polier with manage_team promotes itself', () => setRole(b.polier, b.polier.id, 'admin'), 'Du kannst deine eigene Rolle nicht ändern.'],
      ['admin of another business', () => setRole(fremd.admin, b.member.id, 'polier'), FREMD],
      ['unknown user', () => setRole(b.admin, crypto.randomUUID(), 'polier'), FREMD],
      ['owner demoted', () => setRole(b.admin, b.owner.id, 'member'), BESITZER_ROLLE],
      ['operator demoted', () => setRole(b.admin, b.operator.id, 'polier'), 'Dieses Konto kann nicht geändert werden.'],
      ['unknown role', () => setRole(b.admin, b.member.id, 'chef'), 'Ungültige Rolle.'],
      ['member to polier', () => setRole(b.admin, b.member.id, 'polier'), null],
      ['operator acts as admin', () => setRole(b.operator, b.polier.id, 'member'), null],
      ['owner stays admin', () => setRole(b.admin, b.owner.id, 'admin'), null],
    ];
    for (const [name, call, expected] of cases) {
      const { error } = await call();
      expect(error?.message ?? null, name).toBe(expected);
    }
    expect((await rolle(b.owner, b.member.id))?.role).toBe('polier');
    expect((await rolle(b.owner, b.polier.id))?.role).toBe('member');
    expect((await rolle(b.owner, b.owner.id))?.role).toBe('admin');

    // A business whose only admin is not its owner: demoting that admin is refused.
    const allein = seedOrganization(server);
    const einzig = seedUser(server, allein, 'admin');
    expect((await setRole(einzig, einzig.id, 'member')).error?.message).toBe(LETZTER_ADMIN);
    // Roles never change by a direct write.
    const direkt = await b.admin.client.from('profiles').update({ role: 'admin' }).eq('id', b.member.id);
    expect(direkt.error?.code).toBe('42501');
  });

  it('leaves one admin when two admins demote each other at the same time', async () => {
    // Many businesses at once, so the two demotions of each really overlap.
    const paare = Array.from({ length: 12 }, () => {
      const org = seedOrganization(server);
      return { org, a: seedUser(server, org, 'admin'), c: seedUser(server, org, 'admin') };
    });
    const ergebnisse = await Promise.all(
      paare.map(({ a, c }) =>
        Promise.all([
          a.client.rpc('set_member_role', { p_user_id: c.id, p_role: 'member' }),
          c.client.rpc('set_member_role', { p_user_id: a.id, p_role: 'member' }),
        ]),
      ),
    );
    for (const [i, { org, a }] of paare.entries()) {
      expect(ergebnisse[i].filter((r) => r.error === null)).toHaveLength(1);
      const admins = await a.client.from('profiles').select('id').eq('organization_id', org).eq('role', 'admin');
      expect(admins.data).toHaveLength(1);
    }
    // Serialisation conflicts are retried with back-off: generous time on a loaded machine.
  }, 120_000);
});

describe('remove_member_from_org', () => {
  it('protects owner and last admin; a removed member loses access with the next request', async () => {
    const b = betrieb();
    const fremd = betrieb();
    const entry = { organization_id: b.org, user_id: b.member.id, date: '2026-03-02', from_time: '07:00', to_time: '16:00', pause_min: 30 };
    expect((await b.member.client.from('time_entries').insert(entry)).error).toBeNull();

    const remove = (who: SeededUser, p_user_id: string) => who.client.rpc('remove_member_from_org', { p_user_id });
    const cases: Array<[string, () => ReturnType<typeof remove>, string | null]> = [
      ['polier', () => remove(b.polier, b.member.id), NUR_ADMINS],
      ['other business', () => remove(fremd.admin, b.member.id), FREMD],
      ['owner', () => remove(b.admin, b.owner.id), 'Der Besitzer kann nicht aus dem Betrieb entfernt werden.'],
      ['member', () => remove(b.admin, b.member.id), null],
    ];
    for (const [name, call, expected] of cases) expect((await call()).error?.message ?? null, name).toBe(expected);

    // Same token, next request: no organisation, no rows, no writes.
    expect((await b.member.client.from('organizations').select('id')).data).toEqual([]);
    expect((await b.member.client.from('time_entries').select('id')).data).toEqual([]);
    const write = await b.member.client.from('time_entries').insert({ ...entry, date: '2026-03-03' });
    expect(write, JSON.stringify(write)).toMatchObject({ error: { code: '42501' } });
    expect(await rolle(b.member, b.member.id)).toEqual({ role: 'member', organization_id: null });
    // Their hours stay with the business.
    expect((await b.owner.client.from('time_entries').select('user_id')).data).toEqual([{ user_id: b.member.id }]);

    const allein = seedOrganization(server);
    const einzig = seedUser(server, allein, 'admin');
    expect((await remove(einzig, einzig.id)).error?.message).toBe(
      'Der letzte Admin kann nicht entfernt werden. Befördere zuerst einen anderen Mitarbeiter zum Admin.',
    );
  });
});

describe('sitzungen_beenden', () => {
  it('ends every sign-in of the person and answers the codes the app maps', async () => {
    const owner = await registerAdmin(server, { orgName: 'Dachdeckerei Abmelden', name: 'Olga Owner' });
    const code = await inviteCodeOf(owner);
    const member = await registerMember(server, code, { name: 'Max Mitarbeiter' });
    const zweitesGeraet = clientFor(server);
    const zweite = await zweitesGeraet.auth.signInWithPassword({ email: member.email, password: member.password });
    expect(zweite.error).toBeNull();
    const admin2 = await registerMember(server, code, { name: 'Zweite Chefin' });
    expect((await owner.client.rpc('set_member_role', { p_user_id: admin2.id, p_role: 'admin' })).error).toBeNull();
    const fremd = await registerAdmin(server, { orgName: 'Fremdbetrieb' });
    const ohneBetrieb = await signUpConfirmed(server, { name: 'Ohne' });
    const operator = seedUser(server, owner.organizationId, 'member');
    sql(server, `UPDATE profiles SET is_superadmin = true WHERE id = ${q(operator.id)};`);

    const cases: Array<[string, () => PromiseLike<{ error: { message: string } | null }>, string]> = [
      ['anonymous', () => clientFor(server).rpc('sitzungen_beenden', { p_user_id: member.id }), 'not_authenticated'],
      ['no business', () => ohneBetrieb.client.rpc('sitzungen_beenden', { p_user_id: member.id }), 'not_in_org'],
      ['member on a colleague', () => member.client.rpc('sitzungen_beenden', { p_user_id: admin2.id }), 'not_admin'],
      ['other business', () => fremd.client.rpc('sitzungen_beenden', { p_user_id: member.id }), 'user_not_in_org'],
      ['operator', () => admin2.client.rpc('sitzungen_beenden', { p_user_id: operator.id }), 'cannot_target_superadmin'],
      ['owner by another admin', () => admin2.client.rpc('sitzungen_beenden', { p_user_id: owner.id }), 'cannot_target_owner'],
    ];
    for (const [name, call, expected] of cases) expect((await call()).error?.message, name).toBe(expected);

    const { data, error } = await owner.client.rpc('sitzungen_beenden', { p_user_id: member.id });
    expect(error).toBeNull();
    // Confirmation, sign-in and the second device.
    expect(data).toBe(3);
    // Every refresh token is gone.
    for (const session of [member.session, zweite.data.session!]) {
      const refreshed = await clientFor(server).auth.refreshSession({ refresh_token: session.refresh_token });
      expect(refreshed.error).not.toBeNull();
    }
    expect((await owner.client.rpc('sitzungen_beenden', { p_user_id: member.id })).data).toBe(0);
  });
});

describe('transfer_ownership and rotate_invite_code', () => {
  it('lets only the owner hand over, to an admin of the same business', async () => {
    const b = betrieb();
    const fremd = betrieb();
    const transfer = (who: SeededUser, p_user_id: string) => who.client.rpc('transfer_ownership', { p_user_id });
    const cases: Array<[string, () => ReturnType<typeof transfer>, string | null]> = [
      ['admin, not owner', () => transfer(b.admin, b.admin.id), 'Nur der Besitzer kann die Inhaberschaft übertragen'],
      ['operator, not owner', () => transfer(b.operator, b.operator.id), 'Nur der Besitzer kann die Inhaberschaft übertragen'],
      ['to a member', () => transfer(b.owner, b.member.id), 'Der neue Besitzer muss ein Admin (Chef) sein'],
      ['to another business', () => transfer(b.owner, fremd.admin.id), FREMD],
      ['to the second admin', () => transfer(b.owner, b.admin.id), null],
      ['former owner again', () => transfer(b.owner, b.owner.id), 'Nur der Besitzer kann die Inhaberschaft übertragen'],
    ];
    for (const [name, call, expected] of cases) expect((await call()).error?.message ?? null, name).toBe(expected);
    const org = await b.owner.client.from('organizations').select('owner_id').single();
    expect(org.data).toEqual({ owner_id: b.admin.id });
    // The former owner is an ordinary admin now and may be demoted.
    expect((await b.admin.client.rpc('set_member_role', { p_user_id: b.owner.id, p_role: 'member' })).error).toBeNull();
  });

  it('draws a fresh code for admins only', async () => {
    const b = betrieb();
    const before = (await b.owner.client.from('organizations').select('invite_code').single()).data!.invite_code as string;
    for (const who of [b.member, b.polier]) {
      const { error } = await who.client.rpc('rotate_invite_code');
      expect(error?.message).toBe('Nur der Chef kann den Einladungscode wechseln');
    }
    const ohne = await signUpConfirmed(server, { name: 'Ohne Betrieb' });
    expect((await ohne.client.rpc('rotate_invite_code')).error?.message).toBe('Kein Betrieb');
    const { data, error } = await b.admin.client.rpc('rotate_invite_code');
    expect(error).toBeNull();
    expect(data).toMatch(/^[ABCDEFGHJKLMNPQRSTUVWXYZ23456789]{6}$/);
    expect(data).not.toBe(before);
    expect((await b.owner.client.from('organizations').select('invite_code').single()).data).toEqual({ invite_code: data });
  });
});

describe('organisation settings', () => {
  it('lets admins write settings, the owner the hour duty, poliers with the settings right only modules and wood classes', async () => {
    const b = betrieb({ manage_settings: true });
    const ohneRecht = betrieb();
    const cases: Array<[string, SeededUser, Record<string, unknown>, boolean]> = [
      ['member: federal state', b.member, { bundesland: 'BY' }, false],
      ['member: modules', b.member, { enabled_modules: { scannen: true } }, false],
      ['polier without right: modules', ohneRecht.polier, { enabled_modules: { scannen: true } }, false],
      ['polier with right: modules', b.polier, { enabled_modules: { scannen: true } }, true],
      ['polier with right: wood classes', b.polier, { wood_quality_classes: ['A', 'B'] }, true],
      ['polier with right: federal state', b.polier, { bundesland: 'BY' }, false],
      ['polier with right: own permissions', b.polier, { polier_permissions: { view_wages: true } }, false],
      ['admin: permissions', b.admin, { polier_permissions: { manage_settings: true, view_wages: true } }, true],
      ['admin: hour duty', b.admin, { time_tracking_roles: ['member'] }, false],
      ['owner: hour duty', b.owner, { time_tracking_roles: ['member'] }, true],
      ['operator: role labels', b.operator, { role_labels: { admin: 'Meister' } }, true],
      ['owner: owner column', b.owner, { owner_id: b.member.id }, false],
      ['owner: invite code', b.owner, { invite_code: 'AAAAAA' }, false],
    ];
    for (const [name, who, values, allowed] of cases) {
      const column = Object.keys(values)[0];
      const { data, error } = await who.client.from('organizations').update(values).eq('id', b.org).select(column);
      if (allowed) expect([error, data], name).toEqual([null, [values]]);
      else expect(error?.code === '42501' || (error === null && data?.length === 0), name).toBe(true);
    }
    const org = await b.owner.client.from('organizations').select('bundesland, time_tracking_roles, owner_id, invite_code').single();
    expect(org.data).toMatchObject({ bundesland: null, time_tracking_roles: ['member'], owner_id: b.owner.id });
    expect(org.data!.invite_code).not.toBe('AAAAAA');
  });
});
