import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { randomUUID } from 'node:crypto';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startServer, type RunningServer } from './support/server';
import { eintrag, zeile } from './support/hours';
import { gruendeBetrieb, neuesProjekt, setMemberPermissions, type Betrieb } from './support/projects';

// Every write the offline queue sends, sent twice as a lost answer makes it: the second time
// answers without error and leaves the rows as the first left them.
let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

interface Fall {
  name: string;
  /** The write, as the queue sends it. */
  schreibe(c: SupabaseClient, b: Betrieb, p: string, id: string): PromiseLike<{ error: unknown }>;
  /** What the writer reads afterwards: table, filter column and value, expected count. */
  danach(b: Betrieb, p: string, id: string): [string, string, string, number];
  /** Prepares what the write needs. */
  vorher?(c: SupabaseClient, b: Betrieb, p: string, id: string): PromiseLike<{ error: unknown }>;
}

const einfuegen = (tabelle: string, row: object, onConflict = 'id') => (c: SupabaseClient) =>
  c.from(tabelle).upsert(row, { onConflict, ignoreDuplicates: true }).select();

const FAELLE: Fall[] = [
  {
    name: 'project creation',
    schreibe: (c, _b, _p, id) => c.rpc('create_project', { p_project: { id, name: 'Carport' }, p_template_id: null }),
    danach: (_b, _p, id) => ['projects', 'id', id, 1],
  },
  {
    name: 'project fields',
    schreibe: (c, _b, p) => c.from('projects').update({ note: 'Gerüst steht' }).eq('id', p).select('id'),
    danach: (_b, p) => ['projects', 'note', 'Gerüst steht', 1],
  },
  {
    name: 'status change by a member',
    schreibe: (c, _b, p) => c.rpc('set_project_status', { p_project_id: p, p_status: 'abgeschlossen' }),
    danach: (_b, p) => ['projects', 'status', 'abgeschlossen', 1],
  },
  {
    name: 'to-do list rows',
    schreibe: (c, b, p, id) =>
      c.from('project_todos').upsert([{ id, organization_id: b.org, project_id: p, text: 'Latten', done: true }], { onConflict: 'id' }).select(),
    danach: (_b, _p, id) => ['project_todos', 'id', id, 1],
  },
  {
    name: 'to-do list removal',
    vorher: (c, b, p, id) => einfuegen('project_todos', { id, organization_id: b.org, project_id: p, text: 'Weg', done: false })(c),
    schreibe: (c, _b, _p, id) => c.from('project_todos').delete().in('id', [id]).select('id'),
    danach: (_b, _p, id) => ['project_todos', 'id', id, 0],
  },
  {
    name: 'hint insert',
    schreibe: (c, b, p, id) => einfuegen('project_hints', { id, organization_id: b.org, project_id: p, text: 'Hund im Hof' })(c),
    danach: (_b, _p, id) => ['project_hints', 'id', id, 1],
  },
  {
    name: 'folder insert',
    schreibe: (c, b, _p, id) => einfuegen('project_folders', { id, organization_id: b.org, parent_id: null, name: 'Altbau', position: 0 })(c),
    danach: (_b, _p, id) => ['project_folders', 'id', id, 1],
  },
  {
    name: 'pin by its own key',
    schreibe: (c, b, p) => einfuegen('user_pinned_projects', { user_id: b.member.id, project_id: p, organization_id: b.org }, 'user_id,project_id')(c),
    danach: (b) => ['user_pinned_projects', 'user_id', b.member.id, 1],
  },
  {
    name: 'time entry insert',
    schreibe: (c, b, p, id) => einfuegen('time_entries', { ...zeile(b.org, b.member.id, '2026-06-16', { project_id: p }), id })(c),
    danach: (_b, _p, id) => ['time_entries', 'id', id, 1],
  },
  {
    name: 'day sheet',
    schreibe: (c, _b, p, id) => c.rpc('save_day', { p_date: '2026-06-17', p_entries: [eintrag({ id, project_id: p })] }),
    danach: () => ['time_entries', 'date', '2026-06-17', 1],
  },
  {
    name: 'crew sheet',
    schreibe: (c, b, p, id) =>
      c.rpc('save_day_for_users', { p_date: '2026-06-18', p_entries: [eintrag({ id, project_id: p })], p_user_ids: [b.member.id, b.polier.id] }),
    danach: () => ['time_entries', 'date', '2026-06-18', 2],
  },
];

describe('a replayed write', () => {
  test.each(FAELLE.map((f) => [f.name, f] as const))('%s answers alike and writes once', async (_name, f) => {
    const b = await gruendeBetrieb(server, `Zimmerei ${f.name}`);
    setMemberPermissions(server, b.org, { can_complete_project: true, can_edit_project: true, can_edit_hints: true });
    const p = await neuesProjekt(b.member);
    const id = randomUUID();
    // Folders and crew sheets are the work of admins and poliers; everything else the member's own.
    const c = /^(folder|crew)/.test(f.name) ? b.polier.client : b.member.client;
    if (f.vorher) expect((await f.vorher(c, b, p, id)).error).toBeNull();
    for (const mal of [1, 2]) expect((await f.schreibe(c, b, p, id)).error, `${f.name} #${mal}`).toBeNull();
    const [tabelle, spalte, wert, anzahl] = f.danach(b, p, id);
    const { count, error } = await c.from(tabelle).select('*', { count: 'exact', head: true }).eq(spalte, wert);
    expect(error).toBeNull();
    expect(count).toBe(anzahl);
  });

  test('a status replay still needs the rights of a live change when it would change something', async () => {
    const b = await gruendeBetrieb(server, 'Zimmerei Status');
    const p = await neuesProjekt(b.member);
    const mal = await b.member.client.rpc('set_project_status', { p_project_id: p, p_status: 'abgeschlossen' });
    expect(mal.error?.code).toBe('42501');
    const gleich = await b.member.client.rpc('set_project_status', { p_project_id: b.allgemein, p_status: 'aktiv' });
    expect(gleich.error?.code).toBe('P0001');
  });
});
