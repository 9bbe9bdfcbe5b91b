import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startServer, type RunningServer } from './support/server';
import type { SeededUser } from './support/seed';
import { eintraege, eintrag, schliesseMonat, seedCrew, speichereDirekt, zeile, type Crew } from './support/hours';

// Closed months hold every write path (table API, procedures, restore) for everyone but
// admins while the organisation's lock is on, the row before and the row after a change.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const LOCKED = /Dieser Monat ist abgeschlossen/;
type Answer = { error: { code: string; message: string } | null };

function expectLocked(answer: Answer, label: string) {
  expect(answer.error?.code, label).toBe('42501');
  expect(answer.error?.message, label).toMatch(LOCKED);
}

// May 2026 of the member is closed; the colleague's May and everybody's June stay open.
function lockedCrew(name: string, lockOn = true): Crew {
  const b = seedCrew(server, name);
  schliesseMonat(server, b.org, b.member.id, 2026, 5, lockOn);
  return b;
}

describe('the month lock', () => {
  test('refuses the locked month and nothing else, on every table write', async () => {
    const b = lockedCrew('Zimmerei Sperre');
    const may = zeile(b.org, b.member.id, '2026-05-31');
    const june = zeile(b.org, b.member.id, '2026-06-01');
    const colleague = zeile(b.org, b.kollege.id, '2026-05-20');
    const trashed = zeile(b.org, b.member.id, '2026-05-10', { deleted_at: '2026-06-02 08:00:00+00' });
    for (const row of [may, colleague, trashed]) speichereDirekt(server, row);
    const m = b.member.client.from('time_entries');
    const p = b.polier.client.from('time_entries');

    const refused: Array<[string, () => PromiseLike<Answer>]> = [
      ['insert 31 May', () => m.insert(zeile(b.org, b.member.id, '2026-05-31'))],
      ['upsert into May', () => m.upsert(zeile(b.org, b.member.id, '2026-05-02'))],
      ['change a May entry', () => m.update({ note: 'später' }).eq('id', may.id as string)],
      ['move a May entry to June', () => m.update({ date: '2026-06-03' }).eq('id', may.id as string)],
      ['soft-delete a May entry', () => m.update({ deleted_at: '2026-06-05T10:00:00Z' }).eq('id', may.id as string)],
      ['restore into May', () => b.member.client.rpc('restore_trash_item', { p_type: 'time_entry', p_id: trashed.id })],
      ['polier writes the member\'s May', () => p.update({ note: 'Polier' }).eq('id', may.id as string)],
      ['polier moves the colleague\'s May entry to the member', () => p.update({ user_id: b.member.id }).eq('id', colleague.id as string)],
      ['day sheet 31 May', () => b.member.client.rpc('save_day', { p_date: '2026-05-31', p_entries: [eintrag()] })],
    ];
    for (const [label, write] of refused) expectLocked(await write(), label);

    const allowed: Array<[string, SeededUser, () => PromiseLike<Answer>]> = [
      ['insert 1 June', b.member, () => m.insert(june)],
      ['move a June entry within June', b.member, () => m.update({ date: '2026-06-30' }).eq('id', june.id as string)],
      ['polier writes the colleague\'s May', b.polier, () => p.update({ note: 'offen' }).eq('id', colleague.id as string)],
      ['admin corrects the member\'s May', b.admin, () => b.admin.client.from('time_entries').update({ note: 'Chef' }).eq('id', may.id as string)],
      ['day sheet 1 June', b.member, () => b.member.client.rpc('save_day', { p_date: '2026-06-01', p_entries: [eintrag()] })],
    ];
    for (const [label, , write] of allowed) expect((await write()).error, label).toBeNull();

    const stored = Object.fromEntries((await eintraege(b)).map((r) => [r.id, r]));
    expect(stored[may.id as string]).toMatchObject({ date: '2026-05-31', note: 'Chef', user_id: b.member.id, deleted_at: null });
    expect(stored[trashed.id as string].deleted_at).not.toBeNull();
    expect(stored[colleague.id as string]).toMatchObject({ user_id: b.kollege.id, note: 'offen' });
    expect((await eintraege(b)).filter((r) => r.date.startsWith('2026-05'))).toHaveLength(3);
  });

  test('moving an entry of an open month into a closed one is refused, an admin may', async () => {
    const b = lockedCrew('Zimmerei Umzug');
    const june = zeile(b.org, b.member.id, '2026-06-10');
    speichereDirekt(server, june);
    expectLocked(await b.member.client.from('time_entries').update({ date: '2026-05-29' }).eq('id', june.id as string), 'member');
    expect((await b.admin.client.from('time_entries').update({ date: '2026-05-29' }).eq('id', june.id as string)).error).toBeNull();
  });

  test('a crew save touching one closed month stores nothing for anybody', async () => {
    const b = lockedCrew('Zimmerei Kolonne Sperre');
    const answer = await b.polier.client.rpc('save_day_for_users', {
      p_date: '2026-05-31', p_entries: [eintrag()], p_user_ids: [b.polier.id, b.kollege.id, b.member.id],
    });
    expectLocked(answer, 'crew');
    expect(await eintraege(b)).toEqual([]);
  });

  test('with the lock setting off a closure locks nothing', async () => {
    const b = lockedCrew('Zimmerei Ohne Sperre', false);
    expect((await b.member.client.from('time_entries').insert(zeile(b.org, b.member.id, '2026-05-31'))).error).toBeNull();
  });
});
