import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, seedUser, sql, type Business, type SeededUser } from './support/seed';

// What an absence is (type, a planned vacation, the notes) stays with the person, admins,
// poliers and operators, on the table and the view alike and on every read path. Which
// colleagues' absences a member reads at all follows the organisation's team_hours_visible.
let server: RunningServer;
let b: Business;
let colleague: SeededUser;
let absences: Absence[];  // by id
let readers: Array<[string, SeededUser, boolean]>;  // name, reader, sees what an absence is

interface Absence {
  id: string;
  user_id: string;
  type: string;
  status: string;
  note: string;
  approval_note: string | null;
}

const q = (text: string | null) => (text === null ? 'NULL' : `'${text.replace(/'/g, "''")}'`);

function seedAbsence(org: string, user: SeededUser, type: string, status: string, note: string, approvalNote: string | null): Absence {
  const row = { id: randomUUID(), user_id: user.id, type, status, note, approval_note: approvalNote };
  sql(server, `INSERT INTO absences (id, organization_id, user_id, type, from_date, to_date, status, approval_status, note,
    approval_note, created_at, updated_at) VALUES (${q(row.id)}, ${q(org)}, ${q(user.id)}, ${q(type)}, '2026-03-02',
    '2026-03-06', ${q(status)}, 'genehmigt', ${q(note)}, ${q(approvalNote)}, '2026-03-01T00:00:00+00:00', '2026-03-01T00:00:00+00:00');`);
  return row;
}

const setTeamVisible = (on: boolean) => sql(server, `UPDATE organizations SET team_hours_visible = ${on} WHERE id = ${q(b.org)};`);

beforeAll(async () => {
  server = await startServer();
  b = seedBusiness(server, undefined, 'Zimmerei Abwesend');
  colleague = seedUser(server, b.org, 'member');
  absences = [
    seedAbsence(b.org, b.member, 'Urlaub', 'geplant', 'Ostsee', null),
    seedAbsence(b.org, colleague, 'Krank', 'genommen', 'Grippe', 'Attest liegt vor'),
    seedAbsence(b.org, colleague, 'Urlaub', 'geplant', 'Hochzeit', null),
    seedAbsence(b.org, b.polier, 'Berufsschule', 'genommen', 'Blockunterricht', null),
  ].sort((x, y) => (x.id < y.id ? -1 : 1));
  const elsewhere = seedBusiness(server, undefined, 'Dachdeckerei Fremd');
  seedAbsence(elsewhere.org, elsewhere.member, 'Krank', 'genommen', 'fremd', null);
  readers = [['member', b.member, false], ['colleague', colleague, false], ['polier', b.polier, true],
    ['admin', b.admin, true], ['operator', b.operator, true]];
});
afterAll(async () => {
  await server?.stop();
});

// The reference every path is held to: the rows a reader gets, as the reader gets them.
function visible(reader: SeededUser, seesKind: boolean, teamVisible: boolean): Absence[] {
  return absences
    .filter((a) => a.user_id === reader.id || seesKind || teamVisible)
    .map((a) => (a.user_id === reader.id || seesKind ? a
      : { ...a, type: 'Abwesend', status: 'genommen', note: '', approval_note: null }));
}

const COLUMNS = 'id, user_id, type, status, note, approval_note';
const ids = (rows: Array<{ id: string }> | null) => (rows ?? []).map((r) => r.id);
const byTypeThenId = (rows: Absence[]) => [...rows].sort((x, y) => (x.type === y.type ? (x.id < y.id ? -1 : 1) : x.type < y.type ? -1 : 1));

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Query = any;
// How the read is narrowed, and what it must give out of the rows the reader may see.
const paths: Array<[string, (q: Query) => Query, (v: Absence[]) => Absence[]]> = [
  ['eq type', (r) => r.eq('type', 'Krank'), (v) => v.filter((a) => a.type === 'Krank')],
  ['in type', (r) => r.in('type', ['Krank', 'Berufsschule']), (v) => v.filter((a) => ['Krank', 'Berufsschule'].includes(a.type))],
  ['masked type', (r) => r.eq('type', 'Abwesend'), (v) => v.filter((a) => a.type === 'Abwesend')],
  ['or tree', (r) => r.or('type.eq.Krank,and(note.ilike.*grippe*,status.eq.genommen)'),
    (v) => v.filter((a) => a.type === 'Krank' || (/grippe/i.test(a.note) && a.status === 'genommen'))],
  ['planned', (r) => r.eq('status', 'geplant'), (v) => v.filter((a) => a.status === 'geplant')],
  ['decision note', (r) => r.not('approval_note', 'is', null), (v) => v.filter((a) => a.approval_note !== null)],
];

describe.each([false, true])('team_hours_visible %s', (teamVisible) => {
  beforeAll(() => setTeamVisible(teamVisible));

  test.each(['absences', 'absences_sichtbar'])('%s returns the rows and masks of the reference', async (table) => {
    for (const [name, reader, seesKind] of readers) {
      const { data, error } = await reader.client.from(table).select(COLUMNS).order('id');
      expect(error, name).toBeNull();
      expect(data, name).toEqual(visible(reader, seesKind, teamVisible));
    }
  });

  test.each(paths)('filter %s reveals nothing beyond the mask', async (_, narrow, expected) => {
    for (const table of ['absences', 'absences_sichtbar'])
      for (const [name, reader, seesKind] of readers) {
        const reference = expected(visible(reader, seesKind, teamVisible));
        const { data, error } = await narrow(reader.client.from(table).select('id')).order('id');
        expect(error, `${name} ${table}`).toBeNull();
        expect(ids(data), `${name} ${table}`).toEqual(ids(reference));
        const counted = await narrow(reader.client.from(table).select('id', { count: 'exact', head: true }));
        expect(counted.count, `${name} ${table} count`).toBe(reference.length);
      }
  });

  test('order by type sorts by what the reader reads', async () => {
    for (const [name, reader, seesKind] of readers) {
      const { data } = await reader.client.from('absences_sichtbar').select('id').order('type').order('id');
      expect(ids(data), name).toEqual(ids(byTypeThenId(visible(reader, seesKind, teamVisible))));
    }
  });

  test('embedded under a profile, filtered and ordered there, they read the mask', async () => {
    for (const table of ['absences', 'absences_sichtbar'])
      for (const [name, reader, seesKind] of readers) {
        const own = visible(reader, seesKind, teamVisible).filter((a) => a.user_id === colleague.id);
        const embedded = await reader.client.from('profiles').select(`id, ${table}(${COLUMNS})`).eq('id', colleague.id)
          .order('type', { referencedTable: table }).order('id', { referencedTable: table }).single();
        expect(embedded.error, `${name} ${table}`).toBeNull();
        expect((embedded.data as Record<string, unknown>)[table], `${name} ${table}`).toEqual(byTypeThenId(own));

        const filtered = await reader.client.from('profiles').select(`id, ${table}(id)`).eq('id', colleague.id)
          .eq(`${table}.type`, 'Krank').single();
        expect(ids((filtered.data as Record<string, Array<{ id: string }>>)[table]), `${name} ${table} filter`)
          .toEqual(ids(own.filter((a) => a.type === 'Krank')));
      }
  });
});

test('an absence embeds its person', async () => {
  setTeamVisible(true);
  const { data, error } = await b.member.client.from('absences_sichtbar').select('id, type, profiles(id)')
    .eq('user_id', colleague.id).order('id');
  expect(error).toBeNull();
  expect(data).toEqual(visible(b.member, false, true).filter((a) => a.user_id === colleague.id)
    .map((a) => ({ id: a.id, type: a.type, profiles: { id: colleague.id } })));
});

describe('the change feed', () => {
  test('brings colleagues’ changes masked, only while the team is visible, and never to a filter on the type', async () => {
    setTeamVisible(true);
    const sick = absences.find((a) => a.type === 'Krank')!;
    const own = absences.find((a) => a.user_id === b.member.id)!;
    const member = {
      all: await listen(b.member, 'absences', `organization_id=eq.${b.org}`),
      byType: await listen(b.member, 'absences', 'type=eq.Krank'),
    };
    const admin = await listen(b.admin, 'absences', 'type=eq.Krank');
    const change = async (id: string, hours: number) =>
      expect((await b.owner.client.from('absences').update({ hours }).eq('id', id)).error).toBeNull();

    await change(sick.id, 2);
    await change(own.id, 2);
    // The member's own change came after the colleague's: once it is here, the other was decided.
    await member.all.next((e) => e.new?.id === own.id && e.new?.hours === 2, 5000);
    expect(member.all.events.filter((e) => e.new?.id === sick.id).map((e) => e.new))
      .toEqual([expect.objectContaining({ type: 'Abwesend', status: 'genommen', note: '', approval_note: null, hours: 2 })]);
    expect(member.byType.events).toEqual([]);
    expect((await admin.next((e) => e.new?.id === sick.id)).new)
      .toMatchObject({ type: 'Krank', note: 'Grippe', approval_note: 'Attest liegt vor' });

    setTeamVisible(false);
    await change(sick.id, 3);
    await change(own.id, 3);
    await member.all.next((e) => e.new?.id === own.id && e.new?.hours === 3, 5000);
    expect(member.all.events.filter((e) => e.new?.id === sick.id).length).toBe(1);
    for (const listener of [member.all, member.byType, admin]) await listener.channel.unsubscribe();
  });
});
