import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { clientFor } from './support/clients';
import { startServer, type RunningServer } from './support/server';
import { mintToken, seedOrganization, seedUser, type SeededUser } from './support/seed';

let server: RunningServer;
let ownAdmin: SeededUser;
let ownMember: SeededUser;
let colleague: SeededUser;
let otherAdmin: SeededUser;
let foreignEntry: Record<string, unknown>;

const pay = { hourly_rate: 24.5, billing_rate: 52, daily_hours: 8, balance_start_date: '2026-01-01' };

beforeAll(async () => {
  server = await startServer();
  const own = seedOrganization(server, 'Zimmerei Eigen');
  const other = seedOrganization(server, 'Fremdbetrieb');
  ownAdmin = seedUser(server, own, 'admin', pay);
  ownMember = seedUser(server, own, 'member', pay);
  colleague = seedUser(server, own, 'member', pay);
  otherAdmin = seedUser(server, other, 'admin', pay);
  foreignEntry = { id: randomUUID(), organization_id: other, user_id: otherAdmin.id, date: '2026-03-02',
    from_time: '08:00', to_time: '12:00', created_by: otherAdmin.id };
  const { error } = await otherAdmin.client.from('time_entries').insert(foreignEntry);
  expect(error).toBeNull();
});

afterAll(async () => server?.stop());

describe('another business’s rows stay out of reach', () => {
  test('reads and embeds see nothing of it', async () => {
    const direct = await ownAdmin.client.from('time_entries').select('*').eq('id', foreignEntry.id as string);
    expect(direct.data).toEqual([]);
    const orgs = await ownAdmin.client.from('organizations').select('name');
    expect(orgs.data).toEqual([{ name: 'Zimmerei Eigen' }]);
    const embedded = await ownAdmin.client.from('profiles').select('id, time_entries(id)').eq('id', otherAdmin.id);
    expect(embedded.data).toEqual([]);
    const viaEmbed = await ownAdmin.client.from('organizations').select('name, profiles(name)');
    expect(viaEmbed.data?.[0].profiles).toHaveLength(3);
  });

  test.each([
    ['update', (c: any) => c.from('time_entries').update({ note: 'x' }).eq('id', foreignEntry.id).select()],
    ['delete', (c: any) => c.from('time_entries').delete().eq('id', foreignEntry.id).select()],
  ])('%s touches no row', async (_name, run) => {
    const { data } = await run(ownAdmin.client);
    expect(data).toEqual([]);
    const still = await otherAdmin.client.from('time_entries').select('note').eq('id', foreignEntry.id as string).single();
    expect(still.data).toEqual({ note: '' });
  });

  test('upsert onto its id is refused', async () => {
    const { error } = await ownAdmin.client.from('time_entries')
      .upsert({ ...foreignEntry, organization_id: ownAdmin.organizationId, note: 'gekapert' });
    expect(error?.code).toBe('42501');
    const still = await otherAdmin.client.from('time_entries').select('note, organization_id').eq('id', foreignEntry.id as string).single();
    expect(still.data).toEqual({ note: '', organization_id: otherAdmin.organizationId });
  });

  test('inserting into it is refused', async () => {
    const { error } = await ownAdmin.client.from('time_entries').insert({ ...foreignEntry, id: randomUUID() });
    expect(error?.code).toBe('42501');
  });

  test('moving an own row into it is refused', async () => {
    const id = randomUUID();
    await ownAdmin.client.from('time_entries').insert({ ...foreignEntry, id, organization_id: ownAdmin.organizationId, user_id: ownAdmin.id, created_by: ownAdmin.id });
    const { error } = await ownAdmin.client.from('time_entries').update({ organization_id: otherAdmin.organizationId }).eq('id', id);
    expect(error?.code).toBe('42501');
    const { data } = await ownAdmin.client.from('time_entries').select('organization_id').eq('id', id).single();
    expect(data?.organization_id).toBe(ownAdmin.organizationId);
  });
});

describe('profiles', () => {
  test('own protected columns cannot be changed', async () => {
    for (const change of [{ role: 'admin' }, { organization_id: otherAdmin.organizationId }, { is_superadmin: true },
      { hourly_rate: 99 }, { password_weak_since: null }]) {
      const { error, data } = await ownMember.client.from('profiles').update(change).eq('id', ownMember.id).select('id');
      // Either refused outright or no row matched the caller's update rights.
      expect(error?.code === '42501' || data?.length === 0, JSON.stringify(change)).toBe(true);
    }
    const { data } = await ownMember.client.from('profiles_sichtbar').select('role, organization_id, is_superadmin, hourly_rate').eq('id', ownMember.id).single();
    expect(data).toEqual({ role: 'member', organization_id: ownMember.organizationId, is_superadmin: false, hourly_rate: 24.5 });
  });

  test.each([
    ['the person sees own pay', () => ownMember, () => ownMember.id, pay],
    ['a colleague sees it blanked', () => ownMember, () => colleague.id,
      { hourly_rate: null, billing_rate: null, daily_hours: null, balance_start_date: null }],
    ['an admin sees it', () => ownAdmin, () => colleague.id, pay],
  ])('%s', async (_name, viewer, target, expected) => {
    for (const table of ['profiles_sichtbar', 'profiles']) {
      const { data } = await viewer().client.from(table)
        .select('hourly_rate, billing_rate, daily_hours, balance_start_date').eq('id', target()).single();
      expect(data, table).toEqual(expected);
    }
  });

  test('masked columns cannot be probed through filters or embeds', async () => {
    const probe = await ownMember.client.from('profiles').select('id').eq('id', colleague.id).gt('hourly_rate', 20);
    expect(probe.data).toEqual([]);
    const embedded = await ownMember.client.from('organizations').select('profiles(id, hourly_rate)');
    const rates = embedded.data?.[0].profiles.map((p: { id: string; hourly_rate: number | null }) => [p.id === ownMember.id, p.hourly_rate]);
    expect(rates?.sort()).toEqual([[false, null], [false, null], [true, 24.5]].sort());
  });

  test('an admin may set a colleague’s rate but not the role', async () => {
    const rate = await ownAdmin.client.from('profiles').update({ hourly_rate: 26 }).eq('id', colleague.id).select('hourly_rate').single();
    expect(rate.data).toEqual({ hourly_rate: 26 });
    const role = await ownAdmin.client.from('profiles').update({ role: 'admin' }).eq('id', colleague.id);
    expect(role.error?.code).toBe('42501');
  });
});

describe('anonymous callers', () => {
  test('reach no table', async () => {
    const anonymous = clientFor(server);
    for (const table of ['organizations', 'profiles', 'time_entries', 'month_closures']) {
      const { error, status } = await anonymous.from(table).select('*');
      expect(status, table).toBe(401);
      expect(error?.code).toBe('42501');
    }
  });

  test('an expired token is refused', async () => {
    const expired = mintToken(server, ownAdmin.id, { exp: Math.floor(Date.now() / 1000) - 10 });
    const { status } = await clientFor(server, expired).from('organizations').select('*');
    expect(status).toBe(401);
  });
});
