import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, sql } from './support/seed';
import { aenderungen, eintraege, q, schliesseMonat, speichereDirekt, zeile } from './support/hours';
import { neuesProjekt } from './support/projects';

// Renaming the workshop carries the new name to the organisation's project-less entries on
// the old name, in one transaction with change rows; only admins may.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

function werkstattName(org: string): string {
  return sql(server, `SELECT werkstatt_name FROM organizations WHERE id = ${q(org)};`).trim();
}

describe('rename_workshop', () => {
  test('renames the setting and exactly the live project-less entries on the old name, with change rows', async () => {
    const b = seedBusiness(server, undefined, 'Zimmerei Werkstatt');
    const other = seedBusiness(server, undefined, 'Zimmerei Nachbar');
    const project = await neuesProjekt(b.admin, { name: 'Werkstatt' });
    schliesseMonat(server, b.org, b.member.id, 2026, 5);
    const rows = {
      member: zeile(b.org, b.member.id, '2026-06-02', { site: 'Werkstatt' }),
      closedMonth: zeile(b.org, b.member.id, '2026-05-12', { site: 'Werkstatt' }),
      polier: zeile(b.org, b.polier.id, '2026-06-03', { site: 'Werkstatt' }),
      withProject: zeile(b.org, b.member.id, '2026-06-04', { site: 'Werkstatt', project_id: project }),
      otherSite: zeile(b.org, b.member.id, '2026-06-05', { site: 'Werkstatt Nord' }),
      trashed: zeile(b.org, b.member.id, '2026-06-06', { site: 'Werkstatt', deleted_at: '2026-06-07 08:00:00+00' }),
      otherOrg: zeile(other.org, other.member.id, '2026-06-02', { site: 'Werkstatt' }),
    };
    for (const row of Object.values(rows)) speichereDirekt(server, row);

    const { data, error } = await b.admin.client.rpc('rename_workshop', { p_old_name: 'Werkstatt', p_new_name: '  Halle 2 ' });
    expect(error).toBeNull();
    expect(data).toEqual({ old_name: 'Werkstatt', new_name: 'Halle 2', renamed: 3 });
    expect(werkstattName(b.org)).toBe('Halle 2');
    expect(werkstattName(other.org)).toBe('Werkstatt');

    const site = Object.fromEntries((await eintraege(b)).map((r) => [r.id, r.site]));
    const renamed = [rows.member, rows.closedMonth, rows.polier].map((r) => r.id as string);
    expect(renamed.map((id) => site[id])).toEqual(['Halle 2', 'Halle 2', 'Halle 2']);
    expect([rows.withProject, rows.otherSite, rows.trashed].map((r) => site[r.id as string])).toEqual(['Werkstatt', 'Werkstatt Nord', 'Werkstatt']);
    const { data: foreign } = await other.owner.client.from('time_entries').select('site').eq('id', rows.otherOrg.id as string);
    expect(foreign).toEqual([{ site: 'Werkstatt' }]);

    const log = await aenderungen(b);
    expect(log.map((c) => c.entry_id).sort()).toEqual([...renamed].sort());
    for (const c of log) {
      expect(c).toMatchObject({ changed_by: b.admin.id, old_values: { site: 'Werkstatt' }, new_values: { site: 'Halle 2' } });
    }
    expect(log.find((c) => c.entry_id === rows.polier.id)).toMatchObject({ user_id: b.polier.id, date: '2026-06-03' });

    // The same name again changes nothing; a blank name is the default.
    expect((await b.admin.client.rpc('rename_workshop', { p_new_name: 'Halle 2' })).data).toMatchObject({ renamed: 0 });
    expect((await b.owner.client.rpc('rename_workshop', { p_new_name: '   ' })).data).toMatchObject({ old_name: 'Halle 2', new_name: 'Werkstatt', renamed: 3 });
    expect(await aenderungen(b)).toHaveLength(6);
  });

  test('refusals leave the setting and every entry as they were', async () => {
    const b = seedBusiness(server, undefined, 'Zimmerei Werkstatt Rechte');
    const open = zeile(b.org, b.member.id, '2026-06-02', { site: 'Werkstatt' });
    speichereDirekt(server, open);
    const refused: Array<[string, () => PromiseLike<{ error: { code: string; message: string } | null }>, string, RegExp]> = [
      ['member', () => b.member.client.rpc('rename_workshop', { p_new_name: 'Halle' }), '42501', /Nur Admins können diese Einstellung ändern/],
      ['polier', () => b.polier.client.rpc('rename_workshop', { p_new_name: 'Halle' }), '42501', /Nur Admins/],
      ['a name changed in between', () => b.admin.client.rpc('rename_workshop', { p_old_name: 'Lager', p_new_name: 'Halle' }), '40001', /inzwischen geändert/],
    ];
    for (const [label, call, code, message] of refused) {
      const { error } = await call();
      expect(error?.code, label).toBe(code);
      expect(error?.message, label).toMatch(message);
    }

    // The table API cannot rename the setting past the entries.
    const direct = await b.owner.client.from('organizations').update({ werkstatt_name: 'Halle' }).eq('id', b.org);
    expect(direct.error?.code).toBe('42501');

    // A billed entry on the old name holds the whole rename.
    speichereDirekt(server, zeile(b.org, b.polier.id, '2026-06-03', { site: 'Werkstatt', invoice_id: randomUUID() }));
    const { error } = await b.admin.client.rpc('rename_workshop', { p_new_name: 'Halle' });
    expect(error?.message).toMatch(/Abgerechnete Stunden/);

    expect(werkstattName(b.org)).toBe('Werkstatt');
    expect((await eintraege(b)).map((r) => r.site)).toEqual(['Werkstatt', 'Werkstatt']);
    expect(await aenderungen(b)).toEqual([]);
  });
});
