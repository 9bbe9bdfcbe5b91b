import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startServer, type RunningServer } from './support/server';
import type { SeededUser } from './support/seed';
import { eintraege, eintrag, seedCrew, setOrg, speichereDirekt, zeile } from './support/hours';

// Whose hours who writes: the own always, admins and poliers everybody's, members colleagues'
// only while team hours are visible; colleagues' pay stays hidden.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

const DAY = '2026-06-15';

describe('writing other people\'s hours', () => {
  test('members write colleagues\' entries only while team hours are visible to all', async () => {
    const b = seedCrew(server, 'Zimmerei Team');
    const theirs = zeile(b.org, b.kollege.id, DAY);
    speichereDirekt(server, theirs);
    const m = b.member.client.from('time_entries');
    const attempts = (visible: boolean): Array<[string, () => PromiseLike<{ error: unknown; data: unknown }>]> => [
      ['insert', () => m.insert(zeile(b.org, b.kollege.id, '2026-06-16', { note: String(visible) })).select('id')],
      ['update', () => m.update({ note: `geändert ${visible}` }).eq('id', theirs.id as string).select('id')],
      ['crew save', () => b.member.client.rpc('save_day_for_users', { p_date: '2026-06-17', p_entries: [eintrag()], p_user_ids: [b.kollege.id] })],
    ];
    for (const visible of [false, true]) {
      setOrg(server, b.org, 'team_hours_visible', visible);
      for (const [label, attempt] of attempts(visible)) {
        const { error, data } = await attempt();
        const wrote = !error && !(Array.isArray(data) && data.length === 0);
        expect(wrote, `${label}, team hours ${visible ? 'visible' : 'hidden'}`).toBe(visible);
      }
    }
    const rows = await eintraege(b);
    expect(rows.find((r) => r.id === theirs.id)?.note).toBe('geändert true');
    expect(rows.filter((r) => r.user_id === b.kollege.id).map((r) => r.date)).toEqual([DAY, '2026-06-16', '2026-06-17']);
  });

  test('admins and poliers write everybody\'s; an admin takes an entry over', async () => {
    const b = seedCrew(server, 'Zimmerei Büro');
    const cases: Array<[string, SeededUser]> = [['polier', b.polier], ['admin', b.admin], ['operator', b.operator]];
    for (const [label, writer] of cases) {
      const row = zeile(b.org, b.kollege.id, DAY, { note: label });
      expect((await writer.client.from('time_entries').insert(row)).error, label).toBeNull();
    }
    const taken = (await eintraege(b))[0];
    const over = await b.admin.client.from('time_entries').update({ user_id: b.admin.id }).eq('id', taken.id).select('user_id').single();
    expect(over.data?.user_id).toBe(b.admin.id);

    const trashed = zeile(b.org, b.kollege.id, DAY, { deleted_at: '2026-06-16 08:00:00+00' });
    speichereDirekt(server, trashed);
    const memberDelete = await b.member.client.from('time_entries').delete().eq('id', trashed.id as string).select('id');
    expect(memberDelete.data).toEqual([]);
    const polierDelete = await b.polier.client.from('time_entries').delete().eq('id', trashed.id as string).select('id');
    expect(polierDelete.data).toEqual([{ id: trashed.id }]);
  });
});

describe('guest workers', () => {
  test('take part in hours while their pay stays with admins and wage viewers', async () => {
    const b = seedCrew(server, 'Zimmerei Gast');
    const guest = (await b.admin.client.from('org_guest_workers')
      .insert({ organization_id: b.org, name: 'Aushilfe Ali', hourly_rate: 18 }).select('id').single()).data!.id as string;
    expect((await b.polier.client.from('org_guest_workers').insert({ organization_id: b.org, name: 'Mit Lohn', hourly_rate: 20 })).error?.code).toBe('42501');
    for (const [label, viewer, rate] of [['admin', b.admin, 18], ['polier', b.polier, null], ['member', b.member, null]] as const) {
      const row = await viewer.client.from('org_guest_workers').select('name, hourly_rate').eq('id', guest).single();
      expect(row.data, label).toEqual({ name: 'Aushilfe Ali', hourly_rate: rate });
      const filtered = await viewer.client.from('org_guest_workers').select('id').eq('hourly_rate', 18);
      expect(filtered.data?.length, `${label}: filter`).toBe(rate === null ? 0 : 1);
    }
    const crew = await b.polier.client.rpc('save_day_for_users', { p_date: DAY, p_entries: [eintrag()], p_user_ids: [b.polier.id, guest] });
    expect(crew.data).toMatchObject({ succeeded: [b.polier.id, guest] });
  });
});
