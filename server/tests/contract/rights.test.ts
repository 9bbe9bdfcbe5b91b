import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, seedOrganization, seedUser, sql, type Business, type SeededUser } from './support/seed';

// Who reads what of colleagues and of the organisation, and what poliers with rights may do.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const q = (t: string) => `'${t.replace(/'/g, "''")}'`;
const PAY = ['hourly_rate', 'billing_rate', 'daily_hours', 'work_days', 'balance_start_date'] as const;

function setColumns(table: string, id: string, values: Record<string, unknown>) {
  const set = Object.entries(values).map(([k, v]) => `${k} = ${typeof v === 'number' ? v : q(typeof v === 'string' ? v : JSON.stringify(v))}`);
  sql(server, `UPDATE ${table} SET ${set.join(', ')} WHERE id = ${q(id)};`);
}

describe('pay data of colleagues', () => {
  test('is read in full by the person, admins, operators and poliers with view_wages on every path', async () => {
    const mit = seedBusiness(server, { view_wages: true }, 'Zimmerei Lohn');
    const ohne = seedBusiness(server, undefined, 'Zimmerei Ohne Lohn');
    // Rates and names sort in opposite directions, so the order shows which one was used.
    const hoch = { hourly_rate: 90, billing_rate: 120, daily_hours: 8, balance_start_date: '2026-01-01' };
    const niedrig = { hourly_rate: 10, billing_rate: 20, daily_hours: 6, balance_start_date: '2026-02-01' };
    const teuer = seedUser(server, mit.org, 'member', hoch);
    const billig = seedUser(server, mit.org, 'admin', niedrig);
    const teuerOhne = seedUser(server, ohne.org, 'member', hoch);
    const billigOhne = seedUser(server, ohne.org, 'member', niedrig);
    for (const [user, name] of [[teuer, 'A Teuer'], [billig, 'B Billig'], [teuerOhne, 'A Teuer'], [billigOhne, 'B Billig']] as const)
      setColumns('profiles', user.id, { name, work_days: [1, 2, 3, 4, 5] });

    const cases: Array<[string, SeededUser, [SeededUser, SeededUser], boolean]> = [
      ['member', mit.member, [teuer, billig], false],
      ['polier without view_wages', ohne.polier, [teuerOhne, billigOhne], false],
      ['polier with view_wages', mit.polier, [teuer, billig], true],
      ['admin', ohne.admin, [teuerOhne, billigOhne], true],
      ['operator', ohne.operator, [teuerOhne, billigOhne], true],
      ['the person itself', teuer, [teuer, teuer], true],
    ];
    for (const [name, viewer, [high, low], sees] of cases) {
      const ids = [...new Set([high.id, low.id])];
      for (const table of ['profiles', 'profiles_sichtbar']) {
        const rows = await viewer.client.from(table).select(`id, ${PAY.join(', ')}`).eq('id', high.id).single();
        const pay = PAY.map((column) => (rows.data as Record<string, unknown> | null)?.[column] ?? null);
        expect(pay.every((v) => v !== null), `${name}: ${table} select`).toBe(sees);
        expect(pay.every((v) => v === null), `${name}: ${table} select masked`).toBe(!sees);

        const filtered = await viewer.client.from(table).select('id').eq('id', high.id).gt('hourly_rate', 50);
        expect(filtered.data?.length, `${name}: ${table} filter`).toBe(sees ? 1 : 0);
        const counted = await viewer.client.from(table).select('*', { count: 'exact', head: true }).eq('id', high.id).gte('daily_hours', 1);
        expect(counted.count, `${name}: ${table} count`).toBe(sees ? 1 : 0);
        const ordered = await viewer.client.from(table).select('name').in('id', ids).order('hourly_rate').order('name');
        const names = ordered.data?.map((r) => r.name);
        expect(names, `${name}: ${table} order`).toEqual(ids.length === 1 || !sees ? names?.slice().sort() : ['B Billig', 'A Teuer']);
      }
      const embedded = await viewer.client.from('organizations').select('profiles(id, hourly_rate)').eq('id', high.organizationId).single();
      const rate = (embedded.data?.profiles as Array<{ id: string; hourly_rate: number | null }>).find((p) => p.id === high.id)?.hourly_rate;
      expect(rate, `${name}: embed`).toBe(sees ? 90 : null);
    }
  });
});

describe('the push address of a device', () => {
  test('is read by its owner only, on select and filter', async () => {
    const b = seedBusiness(server, { view_wages: true, manage_team: true }, 'Zimmerei Push');
    setColumns('profiles', b.member.id, { push_token: 'geraet-123' });
    for (const [name, viewer, sees] of [['the person', b.member, true], ['admin', b.admin, false],
      ['operator', b.operator, false], ['polier with every right', b.polier, false]] as const) {
      for (const table of ['profiles', 'profiles_sichtbar']) {
        const row = await viewer.client.from(table).select('push_token').eq('id', b.member.id).single();
        expect(row.data?.push_token ?? null, `${name}: ${table}`).toBe(sees ? 'geraet-123' : null);
        const hit = await viewer.client.from(table).select('id').eq('push_token', 'geraet-123');
        expect(hit.data?.length, `${name}: ${table} filter`).toBe(sees ? 1 : 0);
      }
    }
  });
});

describe('the accounting key and the invite code', () => {
  test('reach only those who may use the integration or invite, on every path', async () => {
    const standard = seedBusiness(server, undefined, 'Dachdeckerei Standard');
    const team = seedBusiness(server, { view_finances: false, manage_team: true }, 'Dachdeckerei Team');
    const config = { provider: 'lexoffice', api_key: 'geheim-123', connected_at: '2026-03-01T08:00:00Z', auto_sync_contacts: false, auto_export_invoices: false };
    for (const b of [standard, team]) setColumns('organizations', b.org, { integration_config: config });

    const cases: Array<[string, Business, SeededUser, { key: boolean; code: boolean }]> = [
      ['member', standard, standard.member, { key: false, code: false }],
      ['polier with view_finances (default)', standard, standard.polier, { key: true, code: false }],
      ['polier with manage_team, without view_finances', team, team.polier, { key: false, code: true }],
      ['admin', standard, standard.admin, { key: true, code: true }],
      ['operator', team, team.operator, { key: true, code: true }],
    ];
    const feeds = await Promise.all(cases.map(([, b, viewer]) => listen(viewer, 'organizations', `id=eq.${b.org}`)));
    await standard.owner.client.from('organizations').update({ bundesland: 'BY' }).eq('id', standard.org);
    await team.owner.client.from('organizations').update({ bundesland: 'BY' }).eq('id', team.org);

    for (const [i, [name, b, viewer, sees]] of cases.entries()) {
      const row = await viewer.client.from('organizations').select('integration_config, invite_code').eq('id', b.org).single();
      expect(row.data?.integration_config ?? null, `${name}: select`).toEqual(sees.key ? config : null);
      expect(row.data?.invite_code != null, `${name}: invite code`).toBe(sees.code);

      const filtered = await viewer.client.from('organizations').select('id').not('integration_config', 'is', null);
      expect(filtered.data?.length, `${name}: filter`).toBe(sees.key ? 1 : 0);
      const counted = await viewer.client.from('organizations').select('*', { count: 'exact', head: true }).not('invite_code', 'is', null);
      expect(counted.count, `${name}: count`).toBe(sees.code ? 1 : 0);
      const ordered = await viewer.client.from('organizations').select('name').order('integration_config').order('invite_code');
      expect(ordered.error, `${name}: order`).toBeNull();
      const embedded = await viewer.client.from('profiles').select('organizations(integration_config, invite_code)').eq('id', viewer.id).single();
      const org = embedded.data?.organizations as unknown as { integration_config: unknown; invite_code: string | null };
      expect([org.integration_config ?? null, org.invite_code != null], `${name}: embed`).toEqual([sees.key ? config : null, sees.code]);

      const event = await feeds[i].next((e) => e.new?.bundesland === 'BY');
      expect([event.new.integration_config ?? null, event.new.invite_code != null], `${name}: feed`).toEqual([sees.key ? config : null, sees.code]);
      expect([event.old.integration_config ?? null], `${name}: feed old`).toEqual([sees.key ? config : null]);
    }
    // Writing the key stays with the admins.
    const write = await standard.polier.client.from('organizations').update({ integration_config: null }).eq('id', standard.org).select('id');
    expect(write.error?.code === '42501' || write.data?.length === 0).toBe(true);
    for (const feed of feeds) await feed.channel.unsubscribe();
  });
});

describe('poliers with manage_team', () => {
  const NUR_ADMINS_TEAM = 'Nur Admins können das Team verwalten.';
  const NUR_ADMINS_ADMINS = 'Nur Admins können Admins ändern oder entfernen.';

  test('change roles between member and polier and remove colleagues, never admins or themselves', async () => {
    const b = seedBusiness(server, { manage_team: true }, 'Zimmerei Team');
    const ohne = seedBusiness(server, undefined, 'Zimmerei Ohne Team');
    const fremd = seedBusiness(server, { manage_team: true }, 'Fremdbetrieb');
    const [m1, m2, m3] = [1, 2, 3].map(() => seedUser(server, b.org, 'member'));
    const [p2, p3] = [2, 3].map(() => seedUser(server, b.org, 'polier'));
    const role = (who: SeededUser, target: SeededUser, p_role: string) => who.client.rpc('set_member_role', { p_user_id: target.id, p_role });
    const remove = (who: SeededUser, target: SeededUser) => who.client.rpc('remove_member_from_org', { p_user_id: target.id });

    const cases: Array<[string, () => PromiseLike<{ error: { message: string; code: string } | null }>, [string, string] | null]> = [
      ['member to polier', () => role(b.polier, m1, 'polier'), null],
      ['polier to member', () => role(b.polier, p2, 'member'), null],
      ['member to admin', () => role(b.polier, m2, 'admin'), ['Nur Admins können zum Admin befördern.', '42501']],
      ['admin to member', () => role(b.polier, b.admin, 'member'), [NUR_ADMINS_ADMINS, '42501']],
      ['owner to member', () => role(b.polier, b.owner, 'member'), [NUR_ADMINS_ADMINS, '42501']],
      ['own role', () => role(b.polier, b.polier, 'member'), ['Du kannst deine eigene Rolle nicht ändern.', '42501']],
      ['operator', () => role(b.polier, b.operator, 'polier'), ['Dieses Konto kann nicht geändert werden.', '42501']],
      ['colleague of another business', () => role(fremd.polier, m2, 'polier'), ['Dieser Mitarbeiter gehört nicht zu deinem Betrieb.', 'P0001']],
      ['without the right', () => role(ohne.polier, ohne.member, 'polier'), [NUR_ADMINS_TEAM, '42501']],
      ['remove a member', () => remove(b.polier, m3), null],
      ['remove a polier', () => remove(b.polier, p3), null],
      ['remove an admin', () => remove(b.polier, b.admin), [NUR_ADMINS_ADMINS, '42501']],
      ['remove the owner', () => remove(b.polier, b.owner), [NUR_ADMINS_ADMINS, '42501']],
      ['remove itself', () => remove(b.polier, b.polier), ['Du kannst dich nicht selbst aus dem Betrieb entfernen.', '42501']],
      ['remove without the right', () => remove(ohne.polier, ohne.member), [NUR_ADMINS_TEAM, '42501']],
      ['rotate the invite code', () => b.polier.client.rpc('rotate_invite_code'), ['Nur der Chef kann den Einladungscode wechseln', '42501']],
      ['end a colleague’s sessions', () => b.polier.client.rpc('sitzungen_beenden', { p_user_id: m2.id }), ['not_admin', '42501']],
    ];
    for (const [name, call, expected] of cases) {
      const { error } = await call();
      expect(error ? [error.message, error.code] : null, name).toEqual(expected);
    }
    const { data } = await b.owner.client.from('profiles').select('id, role').in('id', [m1.id, m2.id, p2.id, b.admin.id, b.owner.id, b.polier.id]);
    const roles = Object.fromEntries((data ?? []).map((r) => [r.id, r.role]));
    expect(roles).toEqual({ [m1.id]: 'polier', [m2.id]: 'member', [p2.id]: 'member', [b.admin.id]: 'admin', [b.owner.id]: 'admin', [b.polier.id]: 'polier' });
    const removed = await b.owner.client.from('profiles').select('id').in('id', [m3.id, p3.id]);
    expect(removed.data).toEqual([]);
  });

  test('write the employee data of colleagues who are neither admins nor operators', async () => {
    const b = seedBusiness(server, { manage_team: true }, 'Zimmerei Stammdaten');
    const ohne = seedBusiness(server, undefined, 'Zimmerei Ohne Stammdaten');
    const kollegin = seedUser(server, b.org, 'polier');
    const data = { name: 'Neu Gesetzt', job_title: 'Zimmerin', birthday: '1990-05-01', hourly_rate: 23.5, billing_rate: 48,
      daily_hours: 7.5, work_days: [1, 2, 3, 4], personalnummer: 'P-17' };
    const cases: Array<[string, SeededUser, SeededUser, Record<string, unknown>, boolean]> = [
      ['polier with the right: member', b.polier, b.member, data, true],
      ['polier with the right: other polier', b.polier, kollegin, { hourly_rate: 19 }, true],
      ['polier with the right: admin', b.polier, b.admin, { hourly_rate: 19 }, false],
      ['polier with the right: operator', b.polier, b.operator, { personalnummer: 'X' }, false],
      ['polier with the right: own pay', b.polier, b.polier, { hourly_rate: 99 }, false],
      ['polier with the right: a role', b.polier, b.member, { role: 'polier' }, false],
      ['polier with the right: the account cut-off', b.polier, b.member, { balance_start_date: '2026-04-01' }, false],
      ['admin: the account cut-off', b.admin, b.member, { balance_start_date: '2026-04-01' }, true],
      ['polier without the right', ohne.polier, ohne.member, { hourly_rate: 19 }, false],
      ['member: colleague', ohne.member, ohne.polier, { name: 'Fremd' }, false],
      ['operator: member', ohne.operator, ohne.member, { hourly_rate: 21 }, true],
    ];
    for (const [name, who, target, values, allowed] of cases) {
      const { data: rows, error } = await who.client.from('profiles').update(values).eq('id', target.id).select('id');
      expect(error === null && rows?.length === 1, name).toBe(allowed);
      const stored = await target.client.from('profiles_sichtbar').select(Object.keys(values).join(', ')).eq('id', target.id).single();
      expect(stored.data, name).toEqual(allowed ? values : expect.not.objectContaining(values));
    }
  });
});

describe('platform operators count as admins in row policies', () => {
  test.each([
    ['close a colleague’s month', (who: SeededUser, b: Business) =>
      who.client.rpc('close_month', { p_user_ids: [b.member.id], p_year: 2026, p_month: 3 })],
    ['record hours for a colleague', (who: SeededUser, b: Business) =>
      who.client.from('time_entries').insert({ id: randomUUID(), organization_id: b.org, user_id: b.member.id, date: '2026-03-02',
        from_time: '07:00', to_time: '12:00' }).select('id')],
    ['change a setting', (who: SeededUser, b: Business) => who.client.from('organizations').update({ bundesland: 'HE' }).eq('id', b.org).select('id')],
  ])('%s: operator yes, member no', async (_name, run) => {
    const b = seedBusiness(server);
    const other = seedUser(server, b.org, 'member');
    const refused = await run(other, b);
    expect(refused.error?.code === '42501' || refused.data?.length === 0).toBe(true);
    const allowed = await run(b.operator, b);
    expect([allowed.error, allowed.data?.length]).toEqual([null, 1]);
  });
});

describe('sitzungen_beenden after a removal', () => {
  test('the former business’s admins may still sign the person out, nobody else', async () => {
    const b = seedBusiness(server, undefined, 'Zimmerei Ehemals');
    const fremd = seedBusiness(server, undefined, 'Zimmerei Anderswo');
    const gegangen = seedUser(server, b.org, 'member');
    const gewechselt = seedUser(server, b.org, 'member');
    for (const who of [gegangen, gewechselt])
      expect((await b.admin.client.rpc('remove_member_from_org', { p_user_id: who.id })).error).toBeNull();
    const code = (await fremd.admin.client.from('organizations').select('invite_code').single()).data!.invite_code;
    expect((await gewechselt.client.rpc('join_org_as_member', { p_invite_code: code, p_user_name: 'Gewechselt' })).error).toBeNull();
    const niemals = seedUser(server, seedOrganization(server), 'member');
    sql(server, `UPDATE profiles SET organization_id = NULL WHERE id = ${q(niemals.id)};`);

    const end = (who: SeededUser, target: SeededUser) => who.client.rpc('sitzungen_beenden', { p_user_id: target.id });
    const cases: Array<[string, () => ReturnType<typeof end>, string | number]> = [
      ['admin of another business', () => end(fremd.admin, gegangen), 'user_not_in_org'],
      ['polier of the former business', () => end(b.polier, gegangen), 'not_admin'],
      ['admin, person never in the business', () => end(b.admin, niemals), 'user_not_in_org'],
      ['admin, person moved to another business', () => end(b.admin, gewechselt), 'user_not_in_org'],
      ['admin of the former business', () => end(b.admin, gegangen), 1],
      ['operator of the former business, nothing left', () => end(b.operator, gegangen), 0],
      ['admin of the new business', () => end(fremd.admin, gewechselt), 1],
    ];
    for (const [name, call, expected] of cases) {
      const { data, error } = await call();
      expect(error ? error.message : data, name).toBe(expected);
    }
  });
});
