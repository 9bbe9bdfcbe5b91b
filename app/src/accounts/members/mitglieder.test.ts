import { beforeAll, describe, expect, test } from 'vitest';
import { loadCore } from '../../core/loader';
import { rotiereMitVersuchen } from './mitglieder';

type Antwort = { data: unknown; error: { message: string } | null };
const dup: Antwort = { data: null, error: { message: 'duplicate key value violates unique constraint "organizations_invite_code_key"' } };

beforeAll(async () => {
  await loadCore();
});

describe('invite-code rotation', () => {
  test.each<[string, Antwort[], object, number]>([
    ['first attempt', [{ data: 'A3K9MX', error: null }], { code: 'A3K9MX' }, 1],
    ['duplicate, then a free code', [dup, { data: 'B4L2NP', error: null }], { code: 'B4L2NP' }, 2],
    ['duplicate three times gives the duplicate message', [dup, dup, dup, { data: 'ZZZZZZ', error: null }], { fehler: dup.error!.message }, 3],
    ['code 23505 also retries', [{ data: null, error: { message: '23505' } }, { data: 'C5M3PQ', error: null }], { code: 'C5M3PQ' }, 2],
    ['other errors stop at once', [{ data: null, error: { message: 'Nur der Chef kann den Einladungscode wechseln' } }, dup], { fehler: 'Nur der Chef kann den Einladungscode wechseln' }, 1],
    ['an empty answer', [{ data: null, error: null }], { fehler: 'Der Code konnte nicht gewechselt werden' }, 1],
  ])('%s', async (_n, antworten, erwartet, aufrufe) => {
    let n = 0;
    expect(await rotiereMitVersuchen(async () => antworten[n++])).toEqual(erwartet);
    expect(n).toBe(aufrufe);
  });
});
