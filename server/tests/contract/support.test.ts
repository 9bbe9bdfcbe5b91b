import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { clientFor } from './support/clients';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, sql, type Business } from './support/seed';

// Support requests: written and read only through the two procedures, each person their own.
let server: RunningServer;
let b: Business;

beforeAll(async () => {
  server = await startServer();
  b = seedBusiness(server);
});

afterAll(async () => {
  await server?.stop();
});

describe('support requests', () => {
  test('a request is stored trimmed and read back by its writer alone, newest first', async () => {
    const first = await b.member.client.rpc('create_support_ticket', { p_subject: '  Stunden fehlen ', p_message: ' Seit gestern\nleer ' });
    expect(first.error).toBeNull();
    const second = await b.member.client.rpc('create_support_ticket', { p_subject: 'Export', p_message: 'DATEV bricht ab' });
    expect(second.error).toBeNull();
    // The operator answers the first one.
    sql(server, `UPDATE support_tickets SET status = 'beantwortet', admin_reply = 'Behoben.' WHERE id = '${first.data}';`);

    const { data, error } = await b.member.client.rpc('get_my_support_tickets');
    expect(error).toBeNull();
    expect(data).toHaveLength(2);
    expect(data[0]).toMatchObject({ id: second.data, subject: 'Export', message: 'DATEV bricht ab', status: 'neu', admin_reply: '' });
    expect(data[1]).toMatchObject({ id: first.data, subject: 'Stunden fehlen', message: 'Seit gestern\nleer', status: 'beantwortet', admin_reply: 'Behoben.' });
    expect(Date.parse(data[1].created_at)).toBeLessThanOrEqual(Date.parse(data[0].created_at));

    const colleague = await b.admin.client.rpc('get_my_support_tickets');
    expect(colleague.data).toEqual([]);
  });

  test('empty, oversized and anonymous requests are refused; the table is not reachable', async () => {
    const before = sql(server, 'SELECT COUNT(*) FROM support_tickets;');
    const cases: Array<[string, () => PromiseLike<{ error: { message: string } | null }>, string]> = [
      ['empty subject', () => b.member.client.rpc('create_support_ticket', { p_subject: '  ', p_message: 'Hilfe' }), 'Betreff und Nachricht dürfen nicht leer sein.'],
      ['empty message', () => b.member.client.rpc('create_support_ticket', { p_subject: 'Hilfe', p_message: '\n' }), 'Betreff und Nachricht dürfen nicht leer sein.'],
      ['oversized', () => b.member.client.rpc('create_support_ticket', { p_subject: 'Hilfe', p_message: 'x'.repeat(20001) }), 'Betreff oder Nachricht ist zu lang.'],
      ['anonymous', () => clientFor(server).rpc('create_support_ticket', { p_subject: 'Hilfe', p_message: 'Hilfe' }), 'permission denied for function create_support_ticket'],
      ['the table itself', () => b.member.client.from('support_tickets').select('id'), "Could not find the table 'public.support_tickets' in the schema cache"],
    ];
    for (const [name, call, message] of cases) expect((await call()).error?.message, name).toBe(message);
    expect(sql(server, 'SELECT COUNT(*) FROM support_tickets;')).toBe(before);
  });
});
