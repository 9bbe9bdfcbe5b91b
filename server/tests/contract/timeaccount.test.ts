import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, seedUser, sql, type Business, type SeededUser } from './support/seed';
import { q, setOrg, speichereDirekt, zeile } from './support/hours';

// Closing and reopening months, balance corrections and the fresh-start reset: admins only,
// each call in one transaction, refusals change nothing.
let server: RunningServer;
let b: Business;
let other: Business;
let guestId: string;
beforeAll(async () => {
  server = await startServer();
  b = seedBusiness(server, { manage_team: true }, 'Zimmerei Konto');
  other = seedBusiness(server, undefined, 'Dachdeckerei Anders');
  guestId = randomUUID();
  sql(server, `INSERT INTO org_guest_workers (id, organization_id, name, created_at) VALUES (${q(guestId)}, ${q(b.org)}, 'Aushilfe', '2026-01-01 00:00:00+00');`);
});
afterAll(async () => {
  await server?.stop();
});

const closuresOf = async (userId: string) =>
  (await b.owner.client.from('month_closures').select('id, user_id, year, month, locked_by').eq('user_id', userId)).data ?? [];

describe('closing months', () => {
  test('two closes at once leave one row; reopening opens', async () => {
    const args = { p_user_ids: [b.member.id], p_year: 2026, p_month: 4 };
    const [first, second] = await Promise.all([b.owner.client.rpc('close_month', args), b.admin.client.rpc('close_month', args)]);
    expect(first.error).toBeNull();
    expect(second.error).toBeNull();
    const rows = (await closuresOf(b.member.id)).filter((c) => c.month === 4);
    expect(rows).toHaveLength(1);
    expect([b.owner.id, b.admin.id]).toContain(rows[0]!.locked_by);
    expect(first.data[0].id).toBe(rows[0]!.id);
    expect(second.data[0].id).toBe(rows[0]!.id);

    expect((await b.admin.client.rpc('reopen_month', { p_closure_id: rows[0]!.id })).error).toBeNull();
    expect((await closuresOf(b.member.id)).filter((c) => c.month === 4)).toEqual([]);
  });

  test('all open people of a month close in one call', async () => {
    const { data, error } = await b.owner.client.rpc('close_month',
      { p_user_ids: [b.member.id, b.polier.id, b.operator.id], p_year: 2025, p_month: 12 });
    expect(error).toBeNull();
    expect(data.map((c: { user_id: string }) => c.user_id).sort()).toEqual([b.member.id, b.polier.id, b.operator.id].sort());
  });

  test.each<[string, () => SeededUser, () => Record<string, unknown>, string]>([
    ['a person of another business', () => b.owner, () => ({ p_user_ids: [b.member.id, other.member.id], p_year: 2026, p_month: 2 }), 'P0001'],
    ['a guest worker', () => b.owner, () => ({ p_user_ids: [guestId], p_year: 2026, p_month: 2 }), 'P0001'],
    ['an admin', () => b.owner, () => ({ p_user_ids: [b.member.id, b.admin.id], p_year: 2026, p_month: 2 }), 'P0001'],
    ['month 13', () => b.owner, () => ({ p_user_ids: [b.member.id], p_year: 2026, p_month: 13 }), '22023'],
    ['month 0', () => b.owner, () => ({ p_user_ids: [b.member.id], p_year: 2026, p_month: 0 }), '22023'],
    ['a polier', () => b.polier, () => ({ p_user_ids: [b.member.id], p_year: 2026, p_month: 2 }), '42501'],
    ['a member', () => b.member, () => ({ p_user_ids: [b.member.id], p_year: 2026, p_month: 2 }), '42501'],
  ])('refuses closing for %s and writes nothing', async (_name, who, args, code) => {
    const { error } = await who().client.rpc('close_month', args());
    expect(error?.code).toBe(code);
    expect((await closuresOf(b.member.id)).filter((c) => c.year === 2026 && c.month === 2)).toEqual([]);
  });

  test('the table API writes no closures, and only admins reopen', async () => {
    const closed = (await b.owner.client.rpc('close_month', { p_user_ids: [b.member.id], p_year: 2026, p_month: 1 })).data[0];
    for (const who of [b.owner, b.member]) {
      const inserted = await who.client.from('month_closures').insert({ organization_id: b.org, user_id: b.polier.id, year: 2026, month: 1 });
      expect(inserted.error?.code).toBe('42501');
      await who.client.from('month_closures').delete().eq('id', closed.id);
    }
    expect((await b.member.client.rpc('reopen_month', { p_closure_id: closed.id })).error?.code).toBe('42501');
    expect((await other.owner.client.rpc('reopen_month', { p_closure_id: closed.id })).error?.code).toBe('P0002');
    expect((await closuresOf(b.member.id)).filter((c) => c.month === 1 && c.year === 2026)).toHaveLength(1);
    expect((await closuresOf(b.polier.id)).filter((c) => c.month === 1 && c.year === 2026)).toEqual([]);
  });

  test('the lock acts on the next write after a close and after a reopen', async () => {
    setOrg(server, b.org, 'month_lock_enabled', true);
    const entries = b.member.client.from('time_entries');
    expect((await entries.insert(zeile(b.org, b.member.id, '2026-06-02'))).error).toBeNull();
    const closed = (await b.owner.client.rpc('close_month', { p_user_ids: [b.member.id], p_year: 2026, p_month: 6 })).data[0];
    const refused = await entries.insert(zeile(b.org, b.member.id, '2026-06-03'));
    expect(refused.error?.code).toBe('42501');
    expect(refused.error?.message).toMatch(/Dieser Monat ist abgeschlossen/);
    expect((await b.owner.client.rpc('reopen_month', { p_closure_id: closed.id })).error).toBeNull();
    expect((await entries.insert(zeile(b.org, b.member.id, '2026-06-03'))).error).toBeNull();
    setOrg(server, b.org, 'month_lock_enabled', false);
  });

  test('only admins switch the lock setting', async () => {
    for (const who of [b.polier, b.member]) await who.client.from('organizations').update({ month_lock_enabled: true }).eq('id', b.org);
    expect((await b.owner.client.from('organizations').select('month_lock_enabled').single()).data?.month_lock_enabled).toBe(false);
  });
});

describe('balance corrections', () => {
  const korrektur = (fields: Record<string, unknown> = {}) =>
    ({ organization_id: b.org, user_id: b.member.id, type: 'overtime', delta: 1.25, reason: 'Übernahme', ...fields });
  const historie = async () =>
    (await b.owner.client.from('balance_adjustments').select('id, type, delta, adjusted_by, adjusted_at, deleted_at').eq('user_id', b.member.id)).data ?? [];

  test('insert only; the server names the writer and the time', async () => {
    const forged = { adjusted_by: b.member.id, adjusted_at: '2020-01-01T00:00:00Z', deleted_at: '2020-01-01T00:00:00Z' };
    const { data, error } = await b.admin.client.from('balance_adjustments').insert(korrektur(forged)).select().single();
    expect(error).toBeNull();
    expect(data).toMatchObject({ adjusted_by: b.admin.id, delta: 1.25, deleted_at: null });
    expect(data.adjusted_at.startsWith('2020')).toBe(false);
    const changed = await b.admin.client.from('balance_adjustments').update({ delta: 9 }).eq('id', data.id).select();
    const removed = await b.admin.client.from('balance_adjustments').delete().eq('id', data.id).select();
    for (const answer of [changed, removed]) expect(answer.data ?? []).toEqual([]);
    expect((await historie()).find((r) => r.id === data.id)?.delta).toBe(1.25);
  });

  test('poliers with manage_team write them; members do not', async () => {
    const polier = await b.polier.client.from('balance_adjustments').insert(korrektur({ type: 'vacation', delta: 2 })).select().single();
    expect(polier.error).toBeNull();
    expect(polier.data.adjusted_by).toBe(b.polier.id);
    const before = (await historie()).length;
    expect((await b.member.client.from('balance_adjustments').insert(korrektur())).error?.code).toBe('42501');
    const plain = seedBusiness(server, undefined, 'Zimmerei ohne Teamrecht');
    expect((await plain.polier.client.from('balance_adjustments')
      .insert(korrektur({ organization_id: plain.org, user_id: plain.member.id }))).error?.code).toBe('42501');
    expect((await other.owner.client.from('balance_adjustments').insert(korrektur({ organization_id: other.org }))).error?.code).toBe('42501');
    expect((await historie()).length).toBe(before);
  });

  test.each([
    ['delta 0', { delta: 0 }, '23514'],
    ['an unknown type', { type: 'bonus' }, '23514'],
    ['a delta that is no number', { delta: 'viel' }, '22P02'],
  ])('refuses %s', async (_name, fields, code) => {
    const before = (await historie()).length;
    expect((await b.admin.client.from('balance_adjustments').insert(korrektur(fields))).error?.code).toBe(code);
    expect((await historie()).length).toBe(before);
  });

  test('cut-off dates are for admins only', async () => {
    await b.polier.client.from('profiles').update({ balance_start_date: '2026-03-01' }).eq('id', b.member.id);
    await b.polier.client.from('organizations').update({ balance_start_date: '2026-03-01' }).eq('id', b.org);
    const person = (await b.owner.client.from('profiles').select('balance_start_date').eq('id', b.member.id).single()).data;
    const business = (await b.owner.client.from('organizations').select('balance_start_date').single()).data;
    expect([person?.balance_start_date, business?.balance_start_date]).toEqual([null, null]);
    expect((await b.owner.client.from('profiles').update({ balance_start_date: '2026-03-01' }).eq('id', b.member.id).select()).data).toHaveLength(1);
  });
});

describe('fresh start', () => {
  // A business of its own: the reset trashes everything before the cut-off.
  let r: Business;
  beforeAll(() => {
    r = seedBusiness(server, undefined, 'Malerei Neustart');
    for (const date of ['2026-01-05', '2026-01-06', '2026-02-10', '2026-03-02'])
      speichereDirekt(server, zeile(r.org, r.member.id, date));
    sql(server, `INSERT INTO absences (id, organization_id, user_id, type, from_date, to_date, status, approval_status, created_at)
VALUES (${q(randomUUID())}, ${q(r.org)}, ${q(r.member.id)}, 'Urlaub', '2026-01-12', '2026-01-16', 'genommen', 'genehmigt', '2026-01-01 00:00:00+00');`);
  });
  const live = async (table: string) =>
    (await r.owner.client.from(table).select('id').eq('organization_id', r.org).is('deleted_at', null)).data?.length;

  test.each<[string, () => SeededUser, Record<string, unknown>, string]>([
    ['no scope', () => r.owner, { p_cutoff_date: '2026-03-01', p_scopes: [] }, 'P0001'],
    ['an unreadable cut-off', () => r.owner, { p_cutoff_date: '01.03.2026', p_scopes: ['hours'] }, 'P0001'],
    ['an unknown scope', () => r.owner, { p_cutoff_date: '2026-03-01', p_scopes: ['hours', 'alles'] }, 'P0001'],
    ['a polier', () => r.polier, { p_cutoff_date: '2026-03-01', p_scopes: ['hours'] }, '42501'],
  ])('refuses a reset with %s', async (_name, who, args, code) => {
    expect((await who().client.rpc('reset_data', args)).error?.code).toBe(code);
    expect(await live('time_entries')).toBe(4);
  });

  test('reset and undo round trip; a second undo and another business are refused', async () => {
    const done = await r.owner.client.rpc('reset_data', { p_cutoff_date: '2026-03-01', p_scopes: ['hours', 'absences'] });
    expect(done.error).toBeNull();
    expect(done.data.counts).toEqual({ hours: 3, absences: 1 });
    expect([await live('time_entries'), await live('absences')]).toEqual([1, 0]);
    const log = (await r.owner.client.from('data_resets').select('performed_by, counts, undone_at').eq('id', done.data.id).single()).data;
    expect(log).toMatchObject({ performed_by: r.owner.id, counts: { hours: 3, absences: 1 }, undone_at: null });
    expect((await r.member.client.from('data_resets').select('id')).data).toEqual([]);

    expect((await other.owner.client.rpc('undo_data_reset', { p_reset_id: done.data.id })).error?.code).toBe('P0002');
    expect((await r.polier.client.rpc('undo_data_reset', { p_reset_id: done.data.id })).error?.code).toBe('42501');
    const undone = await r.admin.client.rpc('undo_data_reset', { p_reset_id: done.data.id });
    expect(undone.error).toBeNull();
    expect(undone.data).toEqual({ restored: { hours: 3, absences: 1 }, purged: { hours: 0, absences: 0 }, complete: true });
    expect([await live('time_entries'), await live('absences')]).toEqual([4, 1]);
    expect((await r.owner.client.rpc('undo_data_reset', { p_reset_id: done.data.id })).error?.code).toBe('P0001');
  });

  test('an undo after the trash purge reports what came back and what is gone', async () => {
    const done = await r.owner.client.rpc('reset_data', { p_cutoff_date: '2026-02-01', p_scopes: ['hours'] });
    expect(done.data.counts).toEqual({ hours: 2 });
    // One of the two trashed entries ages past the purge.
    const trashed = (await r.owner.client.from('time_entries').select('id').not('deleted_at', 'is', null).order('date')).data!;
    sql(server, `UPDATE time_entries SET deleted_at = '2025-01-01 00:00:00+00' WHERE id = ${q(trashed[0]!.id)};`);
    expect((await r.owner.client.rpc('purge_expired_time_entries', { p_org_id: r.org })).error).toBeNull();
    const undone = await r.owner.client.rpc('undo_data_reset', { p_reset_id: done.data.id });
    expect(undone.data).toEqual({ restored: { hours: 1 }, purged: { hours: 1 }, complete: false });
    expect(await live('time_entries')).toBe(3);
  });
});
