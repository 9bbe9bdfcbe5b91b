import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, seedUser, sql, type Business, type SeededUser } from './support/seed';

// Pay columns read as their mask on every read path: a member learns nothing about a colleague's
// pay from filters, order, embeds, counts or filtered change-feed subscriptions, while admins and
// the person themselves keep seeing and sorting by the values.
let server: RunningServer;
let b: Business;
let colleagues: SeededUser[];  // by id; hourly_rate 30, 31, 32, 33 (raw order by pay = order by id)
let readers: Array<[string, SeededUser]>;
const OWN_RATE = 19;

beforeAll(async () => {
  server = await startServer();
  b = seedBusiness(server, undefined, 'Zimmerei Lohn');
  colleagues = [0, 1, 2, 3].map(() => seedUser(server, b.org, 'member')).sort((x, y) => (x.id < y.id ? -1 : 1));
  sql(server, [
    `UPDATE profiles SET hourly_rate = ${OWN_RATE}, billing_rate = ${OWN_RATE * 2} WHERE id = '${b.member.id}';`,
    ...colleagues.map((c, i) => `UPDATE profiles SET hourly_rate = ${30 + i}, billing_rate = ${60 + i} WHERE id = '${c.id}';`),
  ].join('\n'));
  readers = [['member', b.member], ['admin', b.admin], ['the colleague', colleagues[1]]];
});
afterAll(async () => {
  await server?.stop();
});

interface PayRow { id: string; hourly_rate: number | null }
const byId = (rows: PayRow[]) => [...rows].sort((x, y) => (x.id < y.id ? -1 : 1));
// PostgREST's order: descending puts nulls first; ties by id.
const byRateDesc = (rows: PayRow[]) => [...rows].sort((x, y) => {
  if (x.hourly_rate !== y.hourly_rate) {
    if (x.hourly_rate === null) return -1;
    if (y.hourly_rate === null) return 1;
    return y.hourly_rate - x.hourly_rate;
  }
  return x.id < y.id ? -1 : 1;
});
const ids = (rows: PayRow[] | null) => (rows ?? []).map((r) => r.id);

// What each reader may see of the business' pay: the reference every other path is held to.
function visiblePay(reader: SeededUser, rows: PayRow[]): PayRow[] {
  const raw = new Map<string, number>([[b.member.id, OWN_RATE], ...colleagues.map((c, i) => [c.id, 30 + i] as [string, number])]);
  const seesAll = reader.role === 'admin';
  return rows.map((r) => ({ id: r.id, hourly_rate: seesAll || r.id === reader.id ? raw.get(r.id) ?? null : null }));
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Query = any;
// Read path, how the query is narrowed, and what the reader must get given what it may see.
const paths: Array<[string, (q: Query) => Query, (visible: PayRow[]) => PayRow[]]> = [
  ['eq', (q) => q.eq('hourly_rate', 31).order('id'), (v) => byId(v.filter((r) => r.hourly_rate === 31))],
  ['gt', (q) => q.gt('hourly_rate', 0).order('id'), (v) => byId(v.filter((r) => r.hourly_rate !== null && r.hourly_rate > 0))],
  ['in', (q) => q.in('hourly_rate', [30, 31, 32, 33]).order('id'), (v) => byId(v.filter((r) => r.hourly_rate !== null && r.hourly_rate >= 30))],
  ['is null', (q) => q.is('hourly_rate', null).order('id'), (v) => byId(v.filter((r) => r.hourly_rate === null))],
  ['not is null', (q) => q.not('hourly_rate', 'is', null).order('id'), (v) => byId(v.filter((r) => r.hourly_rate !== null))],
  ['or tree', (q) => q.or('hourly_rate.eq.32,and(hourly_rate.gt.30,hourly_rate.lt.32)').order('id'),
    (v) => byId(v.filter((r) => r.hourly_rate === 32 || r.hourly_rate === 31))],
  ['order', (q) => q.order('hourly_rate', { ascending: false }).order('id'), (v) => byRateDesc(v)],
];

describe.each(['profiles', 'profiles_sichtbar'])('pay on %s', (table) => {
  const base = (reader: SeededUser, columns = 'id,hourly_rate') =>
    reader.client.from(table).select(columns).eq('organization_id', b.org);

  test('select shows pay to admins and the person only', async () => {
    for (const [name, reader] of readers) {
      const { data, error } = await base(reader, 'id,hourly_rate,billing_rate').order('id');
      expect(error, name).toBeNull();
      const rows = data as Array<PayRow & { billing_rate: number | null }>;
      expect(rows.map((r) => r.hourly_rate), name).toEqual(visiblePay(reader, byId(rows)).map((r) => r.hourly_rate));
      for (const row of rows) expect(row.billing_rate === null, `${name} ${row.id}`).toBe(row.hourly_rate === null);
    }
  });

  test.each(paths)('%s reveals nothing beyond what select shows', async (_, narrow, expected) => {
    for (const [name, reader] of readers) {
      const all = (await base(reader).order('id')).data as PayRow[];
      const { data, error } = await narrow(base(reader));
      expect(error, name).toBeNull();
      expect(ids(data), name).toEqual(ids(expected(visiblePay(reader, all))));
    }
  });

  test('embedded rows, their filters and their order read the mask', async () => {
    for (const [name, reader] of readers) {
      const all = (await base(reader).order('id')).data as PayRow[];
      const visible = visiblePay(reader, all);
      const embed = `${table}!organization_id`;
      const ordered = await reader.client.from('organizations').select(`id, ${embed}(id,hourly_rate)`).eq('id', b.org)
        .order('hourly_rate', { referencedTable: table, ascending: false }).order('id', { referencedTable: table });
      expect(ordered.error, name).toBeNull();
      const rows = (ordered.data as Array<Record<string, PayRow[]>>)[0][table];
      expect(rows, name).toEqual(byRateDesc(visible));

      const filtered = await reader.client.from('organizations').select(`id, ${embed}(id)`).eq('id', b.org)
        .gte(`${table}.hourly_rate`, 30).order('id', { referencedTable: table });
      expect(filtered.error, name).toBeNull();
      expect(ids((filtered.data as Array<Record<string, PayRow[]>>)[0][table]), name)
        .toEqual(ids(byId(visible.filter((r) => r.hourly_rate !== null && r.hourly_rate >= 30))));
    }
  });

  test('count=exact counts what the mask reads', async () => {
    for (const [name, reader] of readers) {
      const all = (await base(reader).order('id')).data as PayRow[];
      const { count, error } = await reader.client.from(table).select('id', { count: 'exact', head: true })
        .eq('organization_id', b.org).gte('hourly_rate', 30);
      expect(error, name).toBeNull();
      expect(count, name).toBe(visiblePay(reader, all).filter((r) => r.hourly_rate !== null && r.hourly_rate >= 30).length);
    }
  });
});

describe('pay in the change feed', () => {
  test('a subscription filtered on a colleague\'s exact pay hears nothing of it', async () => {
    const target = colleagues[1];  // hourly_rate 31
    // Each reader listens on the pay filter and, on the same socket, on a later change of its own row.
    const listeners = await Promise.all(readers.map(async ([, reader]) => ({
      reader,
      byPay: await listen(reader, 'profiles', 'hourly_rate=eq.31'),
      own: await listen(reader, 'profiles', `id=eq.${reader.id}`),
    })));
    expect((await b.owner.client.from('profiles').update({ name: 'Geprüft' }).eq('id', target.id)).error).toBeNull();
    for (const { reader } of listeners)
      expect((await b.owner.client.from('profiles').update({ name: `Danach ${reader.id}` }).eq('id', reader.id)).error).toBeNull();
    for (const [i, [name, reader]] of readers.entries()) {
      // The own change came after the colleague's; once it is here, the colleague's was decided.
      await listeners[i].own.next((e) => e.new?.name === `Danach ${reader.id}`, 5000);
      const heard = listeners[i].byPay.events.filter((e) => e.new?.name === 'Geprüft');
      const sees = reader.role === 'admin' || reader.id === target.id;
      expect(heard.map((e) => e.new.hourly_rate), name).toEqual(sees ? [31] : []);
    }
    for (const { byPay, own } of listeners) {
      await byPay.channel.unsubscribe();
      await own.channel.unsubscribe();
    }
  });
});

// The invite code is masked the same way for those who may not invite: no path confirms a guess.
describe('invite code on organizations', () => {
  test('filters, or trees, counts and a filtered subscription read the mask', async () => {
    const code = ((await b.admin.client.from('organizations').select('invite_code').eq('id', b.org).single()).data as { invite_code: string }).invite_code;
    expect(code).toMatch(/^[A-Z0-9]{6}$/);
    const org = (reader: SeededUser) => reader.client.from('organizations').select('id').eq('id', b.org);
    const paths: Array<[string, (reader: SeededUser) => PromiseLike<{ data: unknown; count?: number | null }>, unknown, unknown]> = [
      ['eq', (r) => org(r).eq('invite_code', code), [], [{ id: b.org }]],
      ['in', (r) => org(r).in('invite_code', [code, 'XXXXXX']), [], [{ id: b.org }]],
      ['is null', (r) => org(r).is('invite_code', null), [{ id: b.org }], []],
      ['or tree', (r) => org(r).or(`invite_code.eq.${code},and(name.eq.nobody,invite_code.gte.A)`), [], [{ id: b.org }]],
      ['order', (r) => org(r).order('invite_code').order('id'), [{ id: b.org }], [{ id: b.org }]],
      ['count', (r) => r.client.from('organizations').select('id', { count: 'exact', head: true }).eq('invite_code', code)
        .then((res) => ({ data: res.count })), 0, 1],
    ];
    for (const [name, run, forMember, forAdmin] of paths) {
      expect((await run(b.member)).data, `member ${name}`).toEqual(forMember);
      expect((await run(b.admin)).data, `admin ${name}`).toEqual(forAdmin);
    }

    const subscribed = await Promise.all([b.member, b.admin].map(async (reader) => ({
      reader,
      byCode: await listen(reader, 'organizations', `invite_code=eq.${code}`),
      own: await listen(reader, 'profiles', `id=eq.${reader.id}`),
    })));
    expect((await b.owner.client.from('organizations').update({ city: 'Geprüftstadt' }).eq('id', b.org)).error).toBeNull();
    for (const { reader, byCode, own } of subscribed) {
      expect((await b.owner.client.from('profiles').update({ name: `Nach Code ${reader.id}` }).eq('id', reader.id)).error).toBeNull();
      await own.next((e) => e.new?.name === `Nach Code ${reader.id}`, 5000);
      const heard = byCode.events.filter((e) => e.new?.city === 'Geprüftstadt');
      expect(heard.length, reader.role).toBe(reader === b.admin ? 1 : 0);
      await byCode.channel.unsubscribe();
      await own.channel.unsubscribe();
    }
  });
});

// The read statement derives the caller's rights itself, from the profile and the stored
// polier permissions with core's defaults; changes count from the next read on.
describe('rights as a read sees them', () => {
  test.each([
    ['default permissions', undefined, false, true],
    ['view_wages granted', { view_wages: true }, true, true],
    ['finances withdrawn', { view_finances: false }, false, false],
    ['a non-boolean entry falls back to the default', { view_wages: 'ja', view_finances: 0 }, false, true],
  ])('a polier with %s', async (_, permissions, seesPay, seesIntegration) => {
    const biz = seedBusiness(server, permissions as Record<string, boolean> | undefined, 'Zimmerei Rechte Lesen');
    const paid = seedUser(server, biz.org, 'member', { hourly_rate: 28 });
    sql(server, `UPDATE organizations SET integration_config = '{"key":"k"}' WHERE id = '${biz.org}';`);
    const pay = await biz.polier.client.from('profiles').select('hourly_rate').eq('id', paid.id).single();
    expect(pay.error).toBeNull();
    expect((pay.data as { hourly_rate: number | null }).hourly_rate).toBe(seesPay ? 28 : null);
    const org = await biz.polier.client.from('organizations').select('integration_config').eq('id', biz.org).single();
    expect((org.data as { integration_config: unknown }).integration_config).toEqual(seesIntegration ? { key: 'k' } : null);
  });

  test('a role change counts from the next read on', async () => {
    const biz = seedBusiness(server, undefined, 'Zimmerei Beförderung');
    const paid = seedUser(server, biz.org, 'member', { hourly_rate: 28 });
    const rate = async () =>
      ((await biz.member.client.from('profiles').select('hourly_rate').eq('id', paid.id).single()).data as { hourly_rate: number | null }).hourly_rate;
    expect(await rate()).toBeNull();
    expect((await biz.owner.client.rpc('set_member_role', { p_user_id: biz.member.id, p_role: 'admin' })).error).toBeNull();
    expect(await rate()).toBe(28);
    expect((await biz.owner.client.rpc('set_member_role', { p_user_id: biz.member.id, p_role: 'member' })).error).toBeNull();
    expect(await rate()).toBeNull();
  });
});
