import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, seedUser, sql, type Business, type SeededUser } from './support/seed';

// Requests and decisions, what each role may write, the input rules and the month lock, all
// decided by the server whatever the client sends.
let server: RunningServer;
let b: Business;
let colleague: SeededUser;
let started: string;

const forged = '2001-01-01T00:00:00+00:00';
const LOCKED = 'Dieser Monat wurde abgeschlossen – Abwesenheiten sind nicht mehr änderbar. Bitte wende dich an den Chef.';
const recent = (stamp: unknown) => typeof stamp === 'string' && stamp >= started;

beforeAll(async () => {
  server = await startServer();
  b = seedBusiness(server, undefined, 'Zimmerei Anträge');
  colleague = seedUser(server, b.org, 'member');
  started = new Date(Date.now() - 60_000).toISOString().replace('Z', '+00:00');
});
afterAll(async () => {
  await server?.stop();
});

const absence = (person: SeededUser, extra: Record<string, unknown> = {}) => ({
  id: randomUUID(), organization_id: b.org, user_id: person.id, type: 'Urlaub', from_date: '2026-06-08',
  to_date: '2026-06-12', ...extra,
});

type Row = Record<string, unknown>;
// The stored row as an admin reads it, or null.
async function stored(id: string): Promise<Row | null> {
  const { data, error } = await b.owner.client.from('absences').select('*').eq('id', id).maybeSingle();
  expect(error).toBeNull();
  return data;
}
async function create(writer: SeededUser, row: Row): Promise<Row> {
  const { data, error } = await writer.client.from('absences').insert(row).select('*').single();
  expect(error).toBeNull();
  return data!;
}

describe('requests and decisions', () => {
  test('a member’s insert arrives as a request, whatever it claims', async () => {
    const row = await create(b.member, absence(b.member, {
      approval_status: 'genehmigt', decided_by: b.owner.id, decided_at: forged, approval_note: 'passt',
      created_by: b.owner.id, created_at: forged,
    }));
    expect(row).toMatchObject({ approval_status: 'beantragt', decided_by: null, decided_at: null, approval_note: null,
      created_by: b.member.id, status: 'genommen', note: '', deleted_at: null });
    expect(recent(row.created_at) && recent(row.updated_at)).toBe(true);
  });

  test('a member cannot approve the own request nor name a decider', async () => {
    const row = await create(b.member, absence(b.member));
    for (const update of [{ approval_status: 'genehmigt' }, { decided_by: b.owner.id, decided_at: forged },
      { approval_status: 'abgelehnt', decided_by: b.member.id }, { approval_note: 'selbst genehmigt' }]) {
      const { data, error } = await b.member.client.from('absences').update(update).eq('id', row.id).select('id');
      expect(error, JSON.stringify(update)).toBeNull();
      expect(data, JSON.stringify(update)).toEqual([]);
    }
    const upserted = await b.member.client.from('absences').upsert({ ...row, approval_status: 'genehmigt' }).select('approval_status');
    expect(upserted.data).toEqual([{ approval_status: 'beantragt' }]);
    expect(await stored(row.id)).toMatchObject({ approval_status: 'beantragt', decided_by: null, decided_at: null,
      approval_note: null });
  });

  test.each<[string, () => SeededUser, string]>([
    ['admin approves', () => b.admin, 'genehmigt'],
    ['polier rejects', () => b.polier, 'abgelehnt'],
    ['operator approves', () => b.operator, 'genehmigt'],
  ])('%s: the server records who decided and when', async (_, decider, decision) => {
    const row = await create(b.member, absence(b.member));
    const { data, error } = await decider().client.from('absences')
      .update({ approval_status: decision, approval_note: 'ok', decided_by: colleague.id, decided_at: forged })
      .eq('id', row.id).select('approval_status, approval_note, decided_by, decided_at').single();
    expect(error).toBeNull();
    expect(data).toMatchObject({ approval_status: decision, approval_note: 'ok', decided_by: decider().id });
    expect(recent(data!.decided_at)).toBe(true);
  });

  test('a member’s edit of an approved absence turns it back into a request; deleting does not', async () => {
    const row = await create(b.polier, absence(b.member, { approval_status: 'genehmigt', approval_note: 'ok' }));
    expect(row).toMatchObject({ approval_status: 'genehmigt', decided_by: b.polier.id });
    const deleted = await b.member.client.from('absences').update({ deleted_at: '2026-06-01T10:00:00+00:00' })
      .eq('id', row.id).select('approval_status, decided_by, deleted_by').single();
    expect(deleted.data).toEqual({ approval_status: 'genehmigt', decided_by: b.polier.id, deleted_by: b.member.id });
    expect((await b.member.client.rpc('restore_trash_item', { p_type: 'absence', p_id: row.id })).error).toBeNull();
    const edited = await b.member.client.from('absences').update({ note: 'doch nur drei Tage', to_date: '2026-06-10' })
      .eq('id', row.id).select('approval_status, approval_note, decided_by, decided_at, deleted_by, note').single();
    expect(edited.data).toEqual({ approval_status: 'beantragt', approval_note: null, decided_by: null, decided_at: null,
      deleted_by: null, note: 'doch nur drei Tage' });
  });

  test('poliers and admins write for any member of their business, never for others', async () => {
    const stranger = seedBusiness(server, undefined, 'Fremdbetrieb').member;
    const cases: Array<[string, SeededUser, SeededUser, boolean]> = [
      ['polier for a member', b.polier, b.member, true],
      ['admin for the polier', b.admin, b.polier, true],
      ['member for a colleague', b.member, colleague, false],
      ['polier for someone of another business', b.polier, stranger, false],
    ];
    for (const [name, writer, person, allowed] of cases) {
      const row = absence(person, { approval_status: 'genehmigt' });
      const { error } = await writer.client.from('absences').insert(row);
      expect(error?.code, name).toBe(allowed ? undefined : '42501');
      expect(await stored(row.id), name).toEqual(allowed ? expect.objectContaining({ approval_status: 'genehmigt' }) : null);
    }
  });

  test('a member never edits or deletes a colleague’s absence', async () => {
    sql(server, `UPDATE organizations SET team_hours_visible = true WHERE id = '${b.org}';`);
    const row = await create(b.admin, absence(colleague, { approval_status: 'genehmigt' }));
    const before = await stored(row.id);
    const attempts = [
      b.member.client.from('absences').update({ note: 'übernommen' }).eq('id', row.id).select('id'),
      b.member.client.from('absences').update({ deleted_at: '2026-06-01T10:00:00+00:00' }).eq('id', row.id).select('id'),
      b.member.client.from('absences').delete().eq('id', row.id).select('id'),
      b.polier.client.from('absences').delete().eq('id', row.id).select('id'),
    ];
    for (const attempt of attempts) expect((await attempt).data).toEqual([]);
    expect(await stored(row.id)).toEqual(before);
    const taken = await b.member.client.from('absences').upsert({ id: row.id, organization_id: b.org, user_id: b.member.id,
      type: 'Urlaub', from_date: '2026-06-08', to_date: '2026-06-12' });
    expect(taken.error?.code).toBe('42501');
    expect(await stored(row.id)).toEqual(before);
    // Removing for good stays with admins.
    expect((await b.admin.client.from('absences').delete().eq('id', row.id).select('id')).data).toEqual([{ id: row.id }]);
  });
});

describe('input rules', () => {
  const refusals: Array<[string, Row]> = [
    ['reversed dates', { from_date: '2026-06-12', to_date: '2026-06-08' }],
    ['zero hours', { hours: 0 }],
    ['negative hours', { hours: -2 }],
    ['25 hours', { hours: 25 }],
    ['an unknown type', { type: 'Kur' }],
    ['an unknown status', { status: 'vielleicht' }],
    ['an unknown approval status', { approval_status: 'offen' }],
  ];

  test.each(refusals)('%s is refused in words, with nothing stored', async (_, bad) => {
    const row = absence(b.member, bad);
    const { error, status } = await b.admin.client.from('absences').insert(row);
    expect(status).toBe(400);
    expect(error?.code).toBe('23514');
    expect(error?.message).toMatch(/Abwesenheit/);
    expect(await stored(row.id)).toBeNull();

    const kept = await create(b.admin, absence(b.member));
    const changed = await b.admin.client.from('absences').update(bad).eq('id', kept.id);
    expect(changed.error?.code).toBe('23514');
    expect(await stored(kept.id)).toEqual(kept);
  });

  test('hours between the bounds and whole days are taken', async () => {
    for (const hours of [0.5, 24, null]) await create(b.member, absence(b.member, { hours }));
  });
});

describe('holiday settings of the business', () => {
  test.each([
    ['a federal state that does not exist', { bundesland: 'XX' }, 'Dieses Bundesland gibt es nicht.'],
    ['vacation days above 365', { vacation_days_per_year: 366 }, 'Urlaubstage pro Jahr: bitte eine Zahl von 0 bis 365.'],
    ['negative vacation days', { vacation_days_per_year: -1 }, 'Urlaubstage pro Jahr: bitte eine Zahl von 0 bis 365.'],
  ] as const)('%s is refused in words, nothing changed', async (_, bad, message) => {
    const before = (await b.owner.client.from('organizations').select('bundesland, vacation_days_per_year').single()).data;
    const { error, status } = await b.owner.client.from('organizations').update(bad).eq('id', b.org);
    expect(status).toBe(400);
    expect(error?.message).toBe(message);
    expect((await b.owner.client.from('organizations').select('bundesland, vacation_days_per_year').single()).data).toEqual(before);
  });

  test('a known state, no state and the bounds are taken', async () => {
    for (const change of [{ bundesland: 'SN' }, { bundesland: null }, { vacation_days_per_year: 0 }, { vacation_days_per_year: 365 }]) {
      const { error } = await b.owner.client.from('organizations').update(change).eq('id', b.org);
      expect(error).toBeNull();
    }
  });
});

describe('month lock', () => {
  // February 2026 of the member is closed; the lock setting decides whether that counts.
  beforeAll(async () => {
    const { error } = await b.owner.client.rpc('close_month', { p_user_ids: [b.member.id], p_year: 2026, p_month: 2 });
    expect(error).toBeNull();
  });
  const setLock = (on: boolean) => sql(server, `UPDATE organizations SET month_lock_enabled = ${on} WHERE id = '${b.org}';`);
  const across = { from_date: '2026-01-20', to_date: '2026-03-10' };  // Jan–Mar, February closed in the middle
  const march = { from_date: '2026-03-02', to_date: '2026-03-06' };

  // Writer, person, the absence's days, what is written (a new row, a change, a removal for good),
  // lock setting on, allowed.
  type Action = 'insert' | 'upsert' | 'delete' | Row | (() => Row);
  const cases: Array<[string, () => SeededUser, () => SeededUser, Row, Action, boolean, boolean]> = [
    ['polier creates Jan–Mar', () => b.polier, () => b.member, across, 'insert', true, false],
    ['admin creates Jan–Mar', () => b.admin, () => b.member, across, 'insert', true, true],
    ['operator creates Jan–Mar', () => b.operator, () => b.member, across, 'insert', true, true],
    ['member creates Jan–Mar', () => b.member, () => b.member, across, 'insert', true, false],
    ['polier creates Jan–Mar, lock off', () => b.polier, () => b.member, across, 'insert', false, true],
    ['polier creates Jan–Mar for a colleague', () => b.polier, () => colleague, across, 'insert', true, true],
    ['polier approves Jan–Mar', () => b.polier, () => b.member, across, { approval_status: 'genehmigt' }, true, false],
    ['polier deletes Jan–Mar', () => b.polier, () => b.member, across, { deleted_at: '2026-04-01T00:00:00+00:00' }, true, false],
    ['member edits own Jan–Mar', () => b.member, () => b.member, across, { note: 'länger' }, true, false],
    ['admin edits Jan–Mar', () => b.admin, () => b.member, across, { note: 'korrigiert' }, true, true],
    ['admin removes Jan–Mar for good', () => b.admin, () => b.member, across, 'delete', true, true],
    ['polier corrects Jan–Mar by upsert', () => b.polier, () => b.member, across, 'upsert', true, false],
    ['polier moves March into February', () => b.polier, () => b.member, march, { from_date: '2026-02-27' }, true, false],
    ['polier moves Jan–Mar out to April', () => b.polier, () => b.member, across,
      { from_date: '2026-04-06', to_date: '2026-04-10' }, true, false],
    ['polier hands a colleague’s Jan–Mar to the locked person', () => b.polier, () => colleague, across,
      () => ({ user_id: b.member.id }), true, false],
    ['polier edits March', () => b.polier, () => b.member, march, { note: 'März' }, true, true],
  ];

  test.each(cases)('%s', async (name, writer, person, days, action, lock, allowed) => {
    setLock(lock);
    const row = absence(person(), days);
    // Admins write whatever the lock says.
    const before = action === 'insert' ? null : await create(b.admin, row);
    const table = writer().client.from('absences');
    const { error } = await (action === 'insert' ? table.insert(row)
      : action === 'upsert' ? table.upsert({ ...row, note: 'nachgetragen' })
      : action === 'delete' ? table.delete().eq('id', row.id)
      : table.update(typeof action === 'function' ? action() : action).eq('id', row.id));
    if (allowed) {
      expect(error, name).toBeNull();
      return;
    }
    expect(error?.code, name).toBe('42501');
    expect(error?.message, name).toBe(LOCKED);
    expect(await stored(row.id), name).toEqual(before);
  });
});
