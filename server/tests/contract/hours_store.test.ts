import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, sql } from './support/seed';
import { aenderungen, eintraege, eintrag, q, seedCrew, speichereDirekt, zeile } from './support/hours';

// The day sheet, the crew save and the trash purge: one transaction each, with the change log,
// replays that change nothing and billed entries that survive.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const DAY = '2026-06-15';
const live = <T extends { deleted_at: string | null }>(rows: T[]) => rows.filter((r) => !r.deleted_at);

describe('the day sheet', () => {
  test('adds, changes in place and trashes; the log records each; a replay changes nothing', async () => {
    const b = seedCrew(server, 'Zimmerei Tag');
    const save = (entries: Record<string, unknown>[]) => b.member.client.rpc('save_day', { p_date: DAY, p_entries: entries });
    const morning = eintrag({ site: 'Rathaus' });
    const afternoon = eintrag({ from_time: '12:30', to_time: '16:00', site: 'Schule' });
    const first = await save([morning, afternoon]);
    expect(first.error).toBeNull();
    expect(first.data).toMatchObject({ added: 2, changed: 0, removed: 0 });
    // A first sheet is no correction: no log, no change stamp.
    expect(await aenderungen(b)).toEqual([]);
    expect((await eintraege(b)).map((r) => r.modified_by)).toEqual([null, null]);

    const later = { ...morning, to_time: '11:30', pause_min: 15, note: 'früher weg' };
    const evening = eintrag({ from_time: '17:00', to_time: '18:00', site: 'Lager' });
    const second = await save([later, evening]);
    expect(second.data).toMatchObject({ added: 1, changed: 1, removed: 1 });
    const replay = await save([later, evening]);
    expect(replay.data).toMatchObject({ added: 0, changed: 0, removed: 0 });

    const rows = await eintraege(b);
    expect(live(rows).map((r) => [r.id, r.to_time, r.note])).toEqual([[morning.id, '11:30', 'früher weg'], [evening.id, '18:00', '']]);
    expect(rows.find((r) => r.id === afternoon.id)?.deleted_at).not.toBeNull();
    expect(live(rows).every((r) => r.modified_by === b.member.id)).toBe(true);

    const log = await aenderungen(b);
    // One save writes its rows at one instant, so their order is open.
    expect(log).toHaveLength(2);
    expect(log.map((c) => [c.entry_id, c.old_values, c.new_values])).toEqual(expect.arrayContaining([
      [morning.id, { to: '12:00', pauseMin: 0, note: '' }, { to: '11:30', pauseMin: 15, note: 'früher weg' }],
      // The trashed afternoon and the new evening pair up by position.
      [evening.id, { from: '12:30', to: '16:00', site: 'Schule' }, { from: '17:00', to: '18:00', site: 'Lager' }],
    ]));
    expect(log.every((c) => c.user_id === b.member.id && c.date === DAY && c.changed_by === b.member.id)).toBe(true);

    // Taking an entry out without a replacement logs its removal; an empty sheet empties the day.
    expect((await save([later])).error).toBeNull();
    expect((await aenderungen(b)).at(-1)).toMatchObject({ entry_id: evening.id, new_values: {} });
    expect((await save([])).data).toMatchObject({ removed: 1 });
    expect(live(await eintraege(b))).toEqual([]);
  });

  test('a billed entry survives: kept as it is the sheet saves, changed or left out nothing is stored', async () => {
    const b = seedCrew(server, 'Zimmerei Rechnung');
    const billed = zeile(b.org, b.member.id, DAY, { from_time: '07:00', to_time: '12:00', pause_min: 0, site: 'Rathaus', invoice_id: randomUUID() });
    speichereDirekt(server, billed);
    const kept = { id: billed.id, from_time: '07:00', to_time: '12:00', pause_min: 0, site: 'Rathaus' };
    const save = (entries: Record<string, unknown>[]) => b.member.client.rpc('save_day', { p_date: DAY, p_entries: entries });

    expect((await save([kept, eintrag({ from_time: '13:00', to_time: '15:00' })])).error).toBeNull();
    const refused: Array<[string, () => PromiseLike<{ error: { code: string; message: string } | null }>]> = [
      ['sheet without it', () => save([eintrag({ from_time: '13:00', to_time: '16:00' })])],
      ['sheet changing it', () => save([{ ...kept, to_time: '12:30' }])],
      ['table update', () => b.admin.client.from('time_entries').update({ note: 'x' }).eq('id', billed.id as string)],
      ['moved to a colleague', () => b.admin.client.from('time_entries').update({ user_id: b.kollege.id }).eq('id', billed.id as string)],
      ['trashed', () => b.admin.client.from('time_entries').update({ deleted_at: '2026-06-16T08:00:00Z' }).eq('id', billed.id as string)],
      ['crew save replacing the day', () => b.admin.client.rpc('save_day_for_users', { p_date: DAY, p_entries: [eintrag()], p_user_ids: [b.member.id] })],
    ];
    const before = await eintraege(b);
    for (const [label, write] of refused) {
      const { error } = await write();
      expect(error?.code, label).toBe('42501');
      expect(error?.message, label).toMatch(/Abgerechnete Stunden/);
    }
    expect(await eintraege(b)).toEqual(before);
    expect(before.find((r) => r.id === billed.id)).toMatchObject({ to_time: '12:00', deleted_at: null, user_id: b.member.id });
  });

  test('bad input is refused with a clear text and stores nothing', async () => {
    const b = seedCrew(server, 'Zimmerei Eingabe');
    const other = seedBusiness(server, undefined, 'Fremder Betrieb');
    const foreignProject = randomUUID();
    sql(server, `INSERT INTO projects (id, organization_id, name, status, created_at) VALUES (${q(foreignProject)}, ${q(other.org)}, 'Fremd', 'aktiv', '2026-01-01 00:00:00+00');`);
    const cases: Array<[string, Record<string, unknown>, string, RegExp]> = [
      ['end before start', { from_time: '16:00', to_time: '07:00' }, 'P0001', /„Bis" muss nach „Von" liegen/],
      ['pause longer than the span', { from_time: '07:00', to_time: '08:00', pause_min: 90 }, 'P0001', /Pause ist größer als die Arbeitszeit/],
      ['unparsable time', { from_time: '7 Uhr' }, 'P0001', /Ungültige Uhrzeit/],
      ['another organisation\'s project', { project_id: foreignProject }, 'P0001', /Projekt wurde nicht gefunden/],
      ['a field that is no entry column', { invoice_id: randomUUID() }, '22P02', /unknown field "invoice_id"/],
    ];
    for (const [label, fields, code, message] of cases) {
      const { error } = await b.member.client.rpc('save_day', { p_date: DAY, p_entries: [eintrag(), eintrag(fields)] });
      expect(error?.code, label).toBe(code);
      expect(error?.message, label).toMatch(message);
    }
    const outsider = await b.admin.client.rpc('save_day_for_users', { p_date: DAY, p_entries: [eintrag()], p_user_ids: [b.member.id, other.member.id] });
    expect(outsider.error?.message).toMatch(/gehört nicht zu diesem Betrieb/);
    const foreignRow = await b.admin.client.from('time_entries').insert(zeile(b.org, other.member.id, DAY));
    expect(foreignRow.error?.code).toBe('42501');
    expect(await eintraege(b)).toEqual([]);
  });
});

describe('the crew save', () => {
  test('saves everybody with their adjustments, logs one summary row and answers a replay alike', async () => {
    const b = seedCrew(server, 'Zimmerei Kolonne');
    const entry = eintrag({ from_time: '07:00', to_time: '16:00', pause_min: 60, site: 'Halle' });
    const call = {
      p_date: DAY, p_entries: [entry], p_user_ids: [b.polier.id, b.member.id, b.kollege.id],
      p_overrides: { [b.member.id]: { from_time: '07:00', to_time: '12:00', pause_min: 0, note: 'früher gegangen' } },
    };
    const first = await b.polier.client.rpc('save_day_for_users', call);
    expect(first.error).toBeNull();
    expect(first.data).toEqual({ succeeded: [b.polier.id, b.member.id, b.kollege.id], skipped: [], failed: [] });
    const replay = await b.polier.client.rpc('save_day_for_users', call);
    expect(replay.data).toEqual(first.data);

    const rows = await eintraege(b);
    const byUser = Object.fromEntries(rows.map((r) => [r.user_id, [r.from_time, r.to_time, r.pause_min, r.note]]));
    expect(rows).toHaveLength(3);
    expect(byUser).toEqual({
      [b.polier.id]: ['07:00', '16:00', 60, ''], [b.kollege.id]: ['07:00', '16:00', 60, ''],
      [b.member.id]: ['07:00', '12:00', 0, 'früher gegangen'],
    });
    const log = await aenderungen(b);
    expect(log).toHaveLength(1);
    expect(log[0]).toMatchObject({ entry_id: null, old_values: {}, new_values: { action: 'kolonne_stempeln', date: DAY, user_count: 3 } });
  });

  test('skips people with entries when asked, otherwise replaces their day; all or nothing', async () => {
    const b = seedCrew(server, 'Zimmerei Bestand');
    const existing = zeile(b.org, b.kollege.id, DAY);
    speichereDirekt(server, existing);
    const save = (skip: boolean, users: string[]) =>
      b.admin.client.rpc('save_day_for_users', { p_date: DAY, p_entries: [eintrag()], p_user_ids: users, p_skip_existing: skip });

    expect((await save(true, [b.member.id, b.kollege.id])).data).toMatchObject({ succeeded: [b.member.id], skipped: [b.kollege.id] });
    expect(live(await eintraege(b)).map((r) => r.user_id).sort()).toEqual([b.member.id, b.kollege.id].sort());

    // An invalid person stops the whole save: the colleague's day stays as it was.
    const before = await eintraege(b);
    expect((await save(false, [b.kollege.id, randomUUID()])).error?.message).toMatch(/gehört nicht zu diesem Betrieb/);
    expect(await eintraege(b)).toEqual(before);

    expect((await save(false, [b.kollege.id])).data).toMatchObject({ succeeded: [b.kollege.id] });
    const after = await eintraege(b);
    expect(after.find((r) => r.id === existing.id)?.deleted_at).not.toBeNull();
    expect(live(after).filter((r) => r.user_id === b.kollege.id)).toHaveLength(1);
  });
});

describe('the trash purge', () => {
  test('removes only the own organisation\'s entries trashed for more than 30 days, keeping their change rows', async () => {
    const b = seedCrew(server, 'Zimmerei Papierkorb');
    const other = seedCrew(server, 'Zimmerei Nachbar');
    const old = zeile(b.org, b.member.id, '2026-01-05', { deleted_at: '2026-01-06 08:00:00+00' });
    const fresh = zeile(b.org, b.member.id, '2026-01-07', { deleted_at: new Date(Date.now() - 5 * 86400_000).toISOString() });
    const foreign = zeile(other.org, other.member.id, '2026-01-05', { deleted_at: '2026-01-06 08:00:00+00' });
    for (const row of [old, fresh, foreign]) speichereDirekt(server, row);
    sql(server, `INSERT INTO time_entry_changes (id, entry_id, organization_id, date, user_id, old_values, new_values, created_at) VALUES (${q(randomUUID())}, ${q(old.id as string)}, ${q(b.org)}, '2026-01-05', ${q(b.member.id)}, '{"to":"15:00"}', '{"to":"16:00"}', '2026-01-05 12:00:00+00');`);

    expect((await b.member.client.rpc('purge_expired_time_entries', { p_org_id: other.org })).error?.code).toBe('42501');
    const purged = await b.member.client.rpc('purge_expired_time_entries', { p_org_id: b.org });
    expect(purged.error).toBeNull();
    expect(purged.data).toBe(1);
    expect((await eintraege(b)).map((r) => r.id)).toEqual([fresh.id]);
    expect((await eintraege(other)).map((r) => r.id)).toEqual([foreign.id]);
    expect((await aenderungen(b)).map((c) => [c.entry_id, c.new_values])).toEqual([[null, { to: '16:00' }]]);
  });
});
