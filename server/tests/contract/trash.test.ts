import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, seedUser, sql, type SeededUser } from './support/seed';
import { schliesseMonat, seedCrew, speichereDirekt, zeile } from './support/hours';
import { gruendeBetrieb, neuesProjekt } from './support/projects';

// The trash's procedures: restoring (own rows, the table's rules, closed months), deleting for
// good and emptying (admins, all or nothing), the purge of expired rows, and the table API
// that can no longer take a row out of the trash.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const q = (t: string) => `'${t}'`;
const GONE = '2026-06-02 08:00:00+00';
const NOT_YOURS = 'Diesen Eintrag kannst du nicht wiederherstellen.';

// Rows put straight into the trash (fixtures).
function trashedEntry(b: { org: string }, userId: string, date: string, fields: Record<string, unknown> = {}): string {
  const row = zeile(b.org, userId, date, { deleted_at: GONE, deleted_by: userId, ...fields });
  speichereDirekt(server, row);
  return row.id as string;
}
function trashedAbsence(org: string, userId: string, from: string, to: string, deletedAt = GONE): string {
  const id = randomUUID();
  sql(server, `INSERT INTO absences (id, organization_id, user_id, type, from_date, to_date, created_at, updated_at, deleted_at, deleted_by)
VALUES (${q(id)}, ${q(org)}, ${q(userId)}, 'Urlaub', ${q(from)}, ${q(to)}, '2026-01-01 00:00:00+00', '2026-01-01 00:00:00+00', ${q(deletedAt)}, ${q(userId)});`);
  return id;
}
function changeRow(org: string, entryId: string): string {
  const id = randomUUID();
  sql(server, `INSERT INTO time_entry_changes (id, entry_id, organization_id, old_values, new_values, created_at)
VALUES (${q(id)}, ${q(entryId)}, ${q(org)}, '{}', '{}', '2026-01-01 00:00:00+00');`);
  return id;
}
// "1" when the row is there (and, with `trashed`, in the trash), else "0".
const count = (table: string, id: string, trashed = false) =>
  sql(server, `SELECT COUNT(*) FROM ${table} WHERE id = ${q(id)}${trashed ? ' AND deleted_at IS NOT NULL' : ''};`);
const restore = (user: SeededUser, type: string, id: string) => user.client.rpc('restore_trash_item', { p_type: type, p_id: id });

describe('restoring', () => {
  test('members restore only their own rows, managers any of their organisation', async () => {
    const b = seedCrew(server, 'Zimmerei Papierkorb');
    const stranger = seedUser(server, seedBusiness(server, undefined, 'Fremd').org, 'admin');
    const own = trashedEntry(b, b.member.id, '2026-06-10');
    const colleagues = trashedEntry(b, b.kollege.id, '2026-06-10');
    const colleaguesAbsence = trashedAbsence(b.org, b.kollege.id, '2026-06-15', '2026-06-16');
    const forPolier = trashedEntry(b, b.kollege.id, '2026-06-11');
    const cases: Array<[string, SeededUser, string, string, string | null]> = [
      ['a member, the own entry', b.member, 'time_entry', own, null],
      ['a member, a colleague\'s entry', b.member, 'time_entry', colleagues, NOT_YOURS],
      ['a member, a colleague\'s absence', b.member, 'absence', colleaguesAbsence, NOT_YOURS],
      ['an admin of another business', stranger, 'time_entry', colleagues, NOT_YOURS],
      ['a polier, a member\'s entry', b.polier, 'time_entry', forPolier, null],
    ];
    for (const [label, user, type, id, refusal] of cases) {
      const { error } = await restore(user, type, id);
      expect(error?.message ?? null, label).toBe(refusal);
      expect(count(type === 'absence' ? 'absences' : 'time_entries', id, true), label).toBe(refusal ? '1' : '0');
    }
    const restored = await b.member.client.from('time_entries').select('deleted_at, deleted_by').eq('id', own).single();
    expect(restored.data).toEqual({ deleted_at: null, deleted_by: null });
  });

  test('unknown types and types without a table are refused with their name', async () => {
    const b = seedCrew(server, 'Zimmerei Typen');
    for (const [type, message] of [['offer', /„Angebot“/], ['gadget', /Unbekannter Typ.*gadget/]] as const) {
      const { error } = await restore(b.admin, type, randomUUID());
      expect(error?.code, type).toBe('P0001');
      expect(error?.message, type).toMatch(message);
    }
  });

  test.each([
    ['an hour entry', 'time_entry', 'time_entries', /Dieser Monat ist abgeschlossen/],
    ['an absence', 'absence', 'absences', /Dieser Monat wurde abgeschlossen/],
  ])('%s of a closed month comes back only for admins or after reopening', async (_label, type, table, locked) => {
    const b = seedCrew(server, `Zimmerei Sperre ${type}`);
    schliesseMonat(server, b.org, b.member.id, 2026, 5);
    const trashed = () => type === 'absence'
      ? trashedAbsence(b.org, b.member.id, '2026-04-28', '2026-05-03')
      : trashedEntry(b, b.member.id, '2026-05-31');
    const first = trashed();
    const refused = await restore(b.member, type, first);
    expect(refused.error?.code).toBe('42501');
    expect(refused.error?.message).toMatch(locked);
    expect(count(table, first, true)).toBe('1');

    const forAdmin = trashed();
    expect((await restore(b.admin, type, forAdmin)).error).toBeNull();
    expect(count(table, forAdmin, true)).toBe('0');

    sql(server, `DELETE FROM month_closures WHERE organization_id = ${q(b.org)};`);
    expect((await restore(b.member, type, first)).error).toBeNull();
    expect(count(table, first, true)).toBe('0');
  });
});

describe('the table API and the trash', () => {
  test('no table write takes a row out of the trash; soft deletes still work', async () => {
    const b = await gruendeBetrieb(server, 'Dachdeckerei Tabellen');
    const project = await neuesProjekt(b.owner);
    sql(server, `UPDATE projects SET deleted_at = ${q(GONE)} WHERE id = ${q(project)};`);
    const hint = randomUUID();
    sql(server, `INSERT INTO project_hints (id, organization_id, project_id, text, created_at, deleted_at)
VALUES (${q(hint)}, ${q(b.org)}, ${q(b.allgemein)}, 'Leiter sichern', '2026-01-01 00:00:00+00', ${q(GONE)});`);
    const entryRow = zeile(b.org, b.owner.id, '2026-06-10', { deleted_at: GONE });
    speichereDirekt(server, entryRow);
    const absence = trashedAbsence(b.org, b.member.id, '2026-06-15', '2026-06-16');
    const admin = b.owner.client;
    // A change of deleted_at meets no row in the trash, as a row the policy hides.
    const patches: Array<[string, string, Record<string, unknown>]> = [
      ['projects', project, { deleted_at: null }],
      ['project_hints', hint, { deleted_at: null, deleted_by: null }],
      ['time_entries', entryRow.id as string, { deleted_at: null, note: 'zurück' }],
      ['absences', absence, { deleted_at: null }],
    ];
    for (const [table, id, values] of patches) {
      const { data, error } = await admin.from(table).update(values).eq('id', id).select('id');
      expect([error, data], table).toEqual([null, []]);
      expect(count(table, id, true), table).toBe('1');
    }
    const upsert = await admin.from('time_entries').upsert({ ...entryRow, deleted_at: null });
    expect(upsert.error?.code).toBe('42501');
    expect(count('time_entries', entryRow.id as string, true)).toBe('1');
    // Other columns of a row in the trash stay writable.
    expect((await admin.from('time_entries').update({ note: 'im Korb' }).eq('id', entryRow.id as string).select('id')).data)
      .toHaveLength(1);
    const live = trashedEntry(b, b.owner.id, '2026-06-12');
    expect((await restore(b.owner, 'time_entry', live)).error).toBeNull();
    const trashedAgain = await admin.from('time_entries').update({ deleted_at: new Date().toISOString() }).eq('id', live)
      .select('deleted_by').single();
    expect(trashedAgain.data).toEqual({ deleted_by: b.owner.id });
  });
});

describe('deleting for good', () => {
  test('keeps the change rows, detached; only admins; a refusal deletes nothing', async () => {
    const b = seedCrew(server, 'Zimmerei Endgültig');
    const entry = trashedEntry(b, b.member.id, '2026-06-10');
    const changes = [changeRow(b.org, entry), changeRow(b.org, entry)];
    const del = (user: SeededUser, id: string) => user.client.rpc('delete_trash_item', { p_type: 'time_entry', p_id: id });

    expect((await del(b.member, entry)).error?.code).toBe('42501');
    expect((await del(b.admin, entry)).error).toBeNull();
    expect(count('time_entries', entry)).toBe('0');
    for (const id of changes)
      expect(sql(server, `SELECT COUNT(*) FROM time_entry_changes WHERE id = ${q(id)} AND entry_id IS NULL;`)).toBe('1');

    const billed = trashedEntry(b, b.member.id, '2026-06-11', { invoice_id: randomUUID() });
    const billedChange = changeRow(b.org, billed);
    const refused = await del(b.admin, billed);
    expect(refused.error?.message).toMatch(/Abgerechnete Stunden/);
    expect(count('time_entries', billed)).toBe('1');
    expect(sql(server, `SELECT entry_id FROM time_entry_changes WHERE id = ${q(billedChange)};`)).toBe(billed);
    expect((await del(b.admin, randomUUID())).error?.code).toBe('P0002');
  });

  test('emptying removes the whole trash of the organisation, or nothing when one row is refused', async () => {
    const b = await gruendeBetrieb(server, 'Dachdeckerei Leeren');
    const other = seedCrew(server, 'Fremde Zimmerei');
    const project = await neuesProjekt(b.owner);
    sql(server, `UPDATE projects SET deleted_at = ${q(GONE)} WHERE id = ${q(project)};`);
    const entry = trashedEntry(b, b.member.id, '2026-06-10');
    const absence = trashedAbsence(b.org, b.member.id, '2026-06-15', '2026-06-16');
    const billed = trashedEntry(b, b.member.id, '2026-06-11', { invoice_id: randomUUID() });
    const foreign = trashedEntry(other, other.member.id, '2026-06-10');
    const liveEntry = zeile(b.org, b.member.id, '2026-06-12');
    speichereDirekt(server, liveEntry);

    expect((await b.polier.client.rpc('empty_trash')).error?.code).toBe('42501');
    expect((await b.owner.client.rpc('empty_trash')).error?.message).toMatch(/Abgerechnete Stunden/);
    for (const [table, id] of [['projects', project], ['time_entries', entry], ['absences', absence]])
      expect(count(table, id, true), table).toBe('1');

    sql(server, `UPDATE time_entries SET invoice_id = NULL WHERE id = ${q(billed)};`);
    const emptied = await b.owner.client.rpc('empty_trash');
    expect(emptied.error).toBeNull();
    expect(emptied.data).toBe(4);
    for (const [table, id] of [['projects', project], ['time_entries', entry], ['absences', absence], ['time_entries', billed]])
      expect(count(table, id), table).toBe('0');
    expect(count('time_entries', foreign, true)).toBe('1');
    expect(count('time_entries', liveEntry.id as string)).toBe('1');
  });
});

describe('the purge', () => {
  test('removes what lay in the trash over 30 days with its stored files, for the caller\'s own organisation only', async () => {
    const b = seedCrew(server, 'Zimmerei Frist');
    const other = seedCrew(server, 'Zimmerei Andere');
    const daysAgo = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString();
    const oldEntry = trashedEntry(b, b.member.id, '2026-06-10', { deleted_at: daysAgo(31) });
    const newEntry = trashedEntry(b, b.member.id, '2026-06-11', { deleted_at: daysAgo(29) });
    const oldAbsence = trashedAbsence(b.org, b.member.id, '2026-06-15', '2026-06-16', daysAgo(40));
    const newAbsence = trashedAbsence(b.org, b.member.id, '2026-06-17', '2026-06-18', daysAgo(2));
    const foreign = trashedEntry(other, other.member.id, '2026-06-10', { deleted_at: daysAgo(40) });
    // An expired project with a stored photo of 1234 bytes, counted for the organisation.
    const project = randomUUID();
    const key = `${b.org}/${project}/dach.jpg`;
    const file = join(server.dataDir, 'storage', 'project-photos', key);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, Buffer.alloc(1234));
    sql(server, `INSERT INTO projects (id, organization_id, name, status, is_system_default, created_at, updated_at, deleted_at)
VALUES (${q(project)}, ${q(b.org)}, 'Altbau', 'aktiv', false, '2026-01-01 00:00:00+00', '2026-01-01 00:00:00+00', ${q(daysAgo(35))});
INSERT INTO project_photos (id, organization_id, project_id, storage_path, file_size, created_at)
VALUES (${q(randomUUID())}, ${q(b.org)}, ${q(project)}, ${q(key)}, 1234, '2026-01-01 00:00:00+00');
UPDATE organizations SET storage_used_bytes = 5000 WHERE id = ${q(b.org)};`);

    // A member's deletion backdated by the client counts from the server's clock.
    const backdated = randomUUID();
    speichereDirekt(server, zeile(b.org, b.member.id, '2026-06-12', { id: backdated }));
    const trashed = await b.member.client.from('time_entries').update({ deleted_at: daysAgo(60) }).eq('id', backdated).select('deleted_at').single();
    expect(Date.parse(trashed.data!.deleted_at)).toBeGreaterThan(Date.now() - 600_000);

    const refused = await b.member.client.rpc('purge_all_expired_trash', { p_org_id: other.org });
    expect(refused.error?.code).toBe('42501');
    expect(count('time_entries', foreign)).toBe('1');

    const purged = await b.member.client.rpc('purge_all_expired_trash', { p_org_id: b.org });
    expect(purged.error).toBeNull();
    expect(purged.data).toBe(3);
    expect([oldEntry, newEntry, backdated].map((id) => count('time_entries', id))).toEqual(['0', '1', '1']);
    expect([oldAbsence, newAbsence].map((id) => count('absences', id))).toEqual(['0', '1']);
    expect(count('projects', project)).toBe('0');
    expect(existsSync(file)).toBe(false);
    expect(sql(server, `SELECT CAST(storage_used_bytes AS INTEGER) FROM organizations WHERE id = ${q(b.org)};`)).toBe('3766');
  });
});
