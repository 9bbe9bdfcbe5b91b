import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';

// Queries the parser accepts but no engine runs are refused with a clear answer, the same
// on both engines, before they reach the database.

let server: RunningServer;
let admin: SeededUser;

beforeAll(async () => {
  server = await startServer();
  admin = seedUser(server, seedOrganization(server), 'admin');
});

afterAll(async () => server?.stop());

const repeat = (n: number, each: (i: number) => string, separator = ',') =>
  Array.from({ length: n }, (_, i) => each(i)).join(separator);

// organizations → profiles → organizations → … , `depth` embeds deep.
function embeds(depth: number): string {
  let select = 'id';
  for (let level = depth; level >= 1; level--) select = `id,${level % 2 ? 'profiles' : 'organizations'}(${select})`;
  return `organizations?select=${encodeURIComponent(select)}`;
}

async function get(path: string, method = 'GET') {
  const response = await fetch(`${server.url}/rest/v1/${path}`, {
    method,
    headers: { apikey: server.publishableKey, Authorization: `Bearer ${admin.token}`, 'Content-Type': 'application/json' },
    body: method === 'PATCH' ? JSON.stringify({ name: 'x' }) : undefined,
  });
  return { status: response.status, body: await response.json().catch(() => null) };
}

describe('too complex', () => {
  const parse = { code: 'PGRST100', message: 'failed to parse query string', details: 'at most 200 filters are allowed' };
  const complex = (details: string) => ({ code: '54001', message: 'query is too complex', details, hint: null });
  test.each<[string, () => string, string, Record<string, unknown>]>([
    ['embeds nested 8 deep', () => embeds(8), 'GET', complex('embedded resources nest at most 4 levels deep')],
    ['embeds nested 5 deep', () => embeds(5), 'GET', complex('embedded resources nest at most 4 levels deep')],
    ['1 000 filters', () => `profiles?${repeat(1000, (i) => `name=neq.x${i}`, '&')}`, 'GET', parse],
    ['1 000 filters on an update', () => `profiles?${repeat(1000, (i) => `name=neq.x${i}`, '&')}`, 'PATCH', parse],
    ['a long or tree', () => `profiles?or=(${repeat(1500, (i) => `name.eq.x${i}`)})`, 'GET', parse],
    ['a huge in list', () => `profiles?name=in.(${repeat(20000, () => '1')})`, 'GET',
      complex('at most 10000 values can be bound')],
    ['a huge in list on an update', () => `profiles?name=in.(${repeat(20000, () => '1')})`, 'PATCH',
      complex('at most 10000 values can be bound')],
    ['3 000 columns', () => `profiles?select=${repeat(3000, () => 'id')}`, 'GET', complex('at most 1000 columns can be selected')],
    ['every column a hundred times', () => `profiles?select=${repeat(100, () => '*')}`, 'GET',
      complex('at most 1000 columns can be selected')],
    ['150 embeds', () => `profiles?select=${repeat(150, (i) => `o${i}:organizations(id)`)}`, 'GET',
      complex('at most 100 embedded resources are allowed')],
  ])('%s answers 400', async (_name, path, method, error) => {
    const answer = await get(path(), method);
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject(error);
    expect((await fetch(`${server.url}/health`)).status).toBe(200);
  });
});

test.each<[string, () => string]>([
  ['embeds nested 4 deep', () => embeds(4)],
  ['200 filters', () => `profiles?${repeat(200, (i) => `name=neq.x${i}`, '&')}`],
  ['an in list of 5 000', () => `profiles?name=in.(${repeat(4999, (i) => `n${i}`)},Person admin)`],
  ['every column of a wide table 18 times', () => `organizations?select=${repeat(18, () => '*')}`],
])('%s still runs', async (_name, path) => {
  const answer = await get(path());
  expect(answer.status).toBe(200);
  expect(answer.body).toHaveLength(1);
});
