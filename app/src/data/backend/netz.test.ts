import { describe, expect, test } from 'vitest';
import { istNetzwerkFehler } from './netz';

describe('network failures', () => {
  test('only an unanswered request counts as a network failure', () => {
    expect(istNetzwerkFehler({ message: 'TypeError: Failed to fetch', code: '' }, 0)).toBe(true);
    expect(istNetzwerkFehler(new TypeError('NetworkError when attempting to fetch resource.'))).toBe(true);
    expect(istNetzwerkFehler({ message: 'JSON object requested, multiple (or no) rows returned', code: 'PGRST116' }, 406)).toBe(false);
    expect(istNetzwerkFehler({ message: 'permission denied for table profiles', code: '42501' }, 403)).toBe(false);
  });
});
