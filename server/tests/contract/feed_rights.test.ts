import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { clientFor } from './support/clients';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, seedUser, type SeededUser } from './support/seed';
import { inviteCodeOf, registerAdmin, registerMember, type RegisteredUser } from './support/users';

// A subscriber's rights are those of its profile and session now, not at the join.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const pay = { hourly_rate: 24.5, billing_rate: 52, daily_hours: 8, balance_start_date: '2026-01-01' };
const settle = (ms: number) => new Promise((r) => setTimeout(r, ms));

function entry(user: { id: string; organizationId: string }, note: string) {
  return { id: randomUUID(), organization_id: user.organizationId, user_id: user.id, date: '2026-03-02',
    from_time: '07:00', to_time: '15:30', pause_min: 30, note };
}

const asSubscriber = (user: RegisteredUser): SeededUser =>
  ({ id: user.id, organizationId: user.organizationId, role: 'member', token: user.session.access_token, client: user.client });

describe('rights change while subscribed', () => {
  test('the next change of a colleague arrives as the new rights show it', async () => {
    const b = seedBusiness(server, undefined, 'Zimmerei Live');
    const colleague = seedUser(server, b.org, 'member', pay);
    const promoted = seedUser(server, b.org, 'member');
    const setRole = (target: SeededUser, p_role: string) => async () => {
      const { error } = await b.owner.client.rpc('set_member_role', { p_user_id: target.id, p_role });
      expect(error).toBeNull();
    };
    const setPolierWages = (view_wages: boolean) => async () => {
      const { error } = await b.owner.client.from('organizations').update({ polier_permissions: { view_wages } }).eq('id', b.org);
      expect(error).toBeNull();
    };
    // Subscriber, the rights change, and whether pay is readable before and after it.
    const cases: Array<[string, SeededUser, () => Promise<void>, boolean, boolean]> = [
      ['admin demoted to member', b.admin, setRole(b.admin, 'member'), true, false],
      ['member promoted to admin', promoted, setRole(promoted, 'admin'), false, true],
      ['polier given view_wages', b.polier, setPolierWages(true), false, true],
    ];
    const listeners = await Promise.all(cases.map(([, who]) => listen(who, 'profiles', `organization_id=eq.${b.org}`)));

    const round = async (name: string, hourly_rate: number, sees: (c: (typeof cases)[number]) => boolean) => {
      const { error } = await b.owner.client.from('profiles').update({ name, hourly_rate }).eq('id', colleague.id);
      expect(error).toBeNull();
      for (const [i, c] of cases.entries()) {
        const event = await listeners[i].next((e) => e.new?.name === name);
        expect(event.new.hourly_rate, `${c[0]}: ${name}`).toBe(sees(c) ? hourly_rate : null);
      }
    };
    await round('Vorher', 30, (c) => c[3]);
    for (const [, , change] of cases) await change();
    await round('Nachher', 31, (c) => c[4]);
  });

  test('a removed member gets nothing of the business any more', async () => {
    const b = seedBusiness(server, undefined, 'Zimmerei Entfernt');
    const entries = await listen(b.member, 'time_entries', `organization_id=eq.${b.org}`);
    // Own profile on the same connection: its event marks how far the feed got.
    const own = await listen(b.member, 'profiles', `id=eq.${b.member.id}`);
    const before = entry(b.owner, 'vorher');
    expect((await b.owner.client.from('time_entries').insert(before)).error).toBeNull();
    await entries.next((e) => e.new?.id === before.id);

    expect((await b.owner.client.rpc('remove_member_from_org', { p_user_id: b.member.id })).error).toBeNull();
    const after = entry(b.owner, 'nachher');
    expect((await b.owner.client.from('time_entries').insert(after)).error).toBeNull();
    expect((await b.owner.client.from('time_entries').update({ note: 'geändert' }).eq('id', before.id)).error).toBeNull();
    expect((await b.member.client.from('profiles').update({ name: 'Marke' }).eq('id', b.member.id)).error).toBeNull();
    await own.next((e) => e.new?.name === 'Marke');
    expect(entries.events.map((e) => e.new?.note)).toEqual(['vorher']);
  });
});

describe('an ended session', () => {
  async function signedIn(user: RegisteredUser): Promise<RegisteredUser> {
    const client = clientFor(server);
    const { data, error } = await client.auth.signInWithPassword({ email: user.email, password: user.password });
    if (error || !data.session) throw error ?? new Error('no session');
    return { ...user, client, session: data.session };
  }

  test.each([
    ['ended by an admin', async (_device: RegisteredUser, _other: RegisteredUser, owner: RegisteredUser, member: RegisteredUser) => {
      const { error } = await owner.client.rpc('sitzungen_beenden', { p_user_id: member.id });
      expect(error).toBeNull();
    }],
    ['signed out from another device', async (_device: RegisteredUser, other: RegisteredUser) => {
      const { error } = await other.client.auth.signOut({ scope: 'others' });
      expect(error).toBeNull();
    }],
  ])('%s: the subscription stays silent and cannot be joined again', async (_name, end) => {
    const owner = await registerAdmin(server, { orgName: 'Dachdeckerei Sitzung' });
    const member = await registerMember(server, await inviteCodeOf(owner));
    const device = await signedIn(member);
    const other = await signedIn(member);
    const watched = await listen(asSubscriber(device), 'time_entries', `organization_id=eq.${owner.organizationId}`);
    const control = await listen(asSubscriber(owner), 'time_entries', `organization_id=eq.${owner.organizationId}`);

    await end(device, other, owner, member);
    const row = entry(owner, 'danach');
    expect((await owner.client.from('time_entries').insert(row)).error).toBeNull();
    await control.next((e) => e.new?.id === row.id);
    await settle(200);
    expect(watched.events).toEqual([]);
    await expect(listen(asSubscriber(device), 'time_entries')).rejects.toThrow(/session ended/);
    for (const user of [device, owner]) await user.client.removeAllChannels();
  });
});
