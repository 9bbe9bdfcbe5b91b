import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { listen } from './support/realtime';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, sql, type Business } from './support/seed';

// The activity log through the real client: insert-only, and who wrote an entry, when, for
// which business and about which project is the server's to say.
let server: RunningServer;
let b: Business;
let foreign: Business;
const ownProject = randomUUID();
const foreignProject = randomUUID();

function seedProject(id: string, organization: string, creator: string, name: string) {
  sql(server, `INSERT INTO projects (id, organization_id, created_by, name, created_at)
    VALUES ('${id}', '${organization}', '${creator}', '${name}', '2026-01-01T00:00:00+00:00');`);
}

// What a client could claim about an entry.
const forged = () => ({
  organization_id: foreign.org, user_id: b.admin.id, user_name: 'Chefin', project_name: 'Gefälscht',
  created_at: '2020-01-01T00:00:00+00:00',
});

beforeAll(async () => {
  server = await startServer();
  b = seedBusiness(server);
  foreign = seedBusiness(server, undefined, 'Fremde Zimmerei');
  seedProject(ownProject, b.org, b.admin.id, 'Halle Nord');
  seedProject(foreignProject, foreign.org, foreign.admin.id, 'Fremdes Dach');
});

afterAll(async () => {
  await server?.stop();
});

describe('activity log', () => {
  test('forged writer, name, business, project name and time are replaced', async () => {
    const start = Date.now();
    const colleague = await listen(b.admin, 'activity_log', `organization_id=eq.${b.org}`);
    const single = await b.member.client.from('activity_log')
      .insert({ ...forged(), project_id: ownProject, event_type: 'protocol_added', metadata: { protocol_type: 'problem' } })
      .select().single();
    expect(single.error).toBeNull();
    const server_says = { organization_id: b.org, user_id: b.member.id, user_name: 'Person member' };
    expect(single.data).toMatchObject({ ...server_says, project_id: ownProject, project_name: 'Halle Nord' });
    expect(Date.parse(single.data.created_at)).toBeGreaterThanOrEqual(start - 1000);
    // A colleague's notification reads the server's name.
    const event = await colleague.next((e) => e.new?.id === single.data.id, 5000);
    expect(event.new).toMatchObject({ user_name: 'Person member', project_name: 'Halle Nord' });
    await b.admin.client.removeChannel(colleague.channel);

    // Several rows at once (the client names the columns) take the same path.
    const many = await b.member.client.from('activity_log')
      .insert([{ ...forged(), event_type: 'todo_added', metadata: {} }, { ...forged(), event_type: 'photos_added', metadata: { count: 2 } }])
      .select();
    expect(many.error).toBeNull();
    for (const row of many.data ?? []) expect(row).toMatchObject({ ...server_says, project_id: null, project_name: '' });
  });

  test('another business cannot be named, read, and entries cannot be changed or removed', async () => {
    const entry = await b.admin.client.from('activity_log').insert({ event_type: 'project_created', project_id: ownProject })
      .select().single();
    expect(entry.error).toBeNull();
    const count = () => sql(server, 'SELECT COUNT(*) FROM activity_log;');
    const before = count();

    const foreignName = await b.member.client.from('activity_log').insert({ event_type: 'project_created', project_id: foreignProject });
    expect(foreignName.error?.code).toBe('42501');
    const change = await b.admin.client.from('activity_log').update({ event_type: 'project_completed' }).eq('id', entry.data.id).select();
    expect(change.error?.code).toBe('42501');
    const removal = await b.admin.client.from('activity_log').delete().eq('id', entry.data.id).select();
    expect(removal.data).toEqual([]);
    expect(count()).toBe(before);

    const theirs = await foreign.admin.client.from('activity_log').select('id');
    expect(theirs.data).toEqual([]);
    const ours = await b.polier.client.from('activity_log').select('id, project_name').eq('id', entry.data.id).single();
    expect(ours.data).toEqual({ id: entry.data.id, project_name: 'Halle Nord' });
  });
});
