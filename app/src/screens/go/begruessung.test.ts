import { describe, expect, test } from 'vitest';
import { begruessung } from './begruessung';

describe('greeting', () => {
  test.each([
    [4, 'Anna Maria Berg', 'Hallo, Anna'],
    [5, 'Anna', 'Guten Morgen, Anna'],
    [11, '', 'Guten Morgen'],
    [12, null, 'Guten Tag'],
    [17, 'Bo', 'Guten Tag, Bo'],
    [18, 'Bo', 'Guten Abend, Bo'],
    [22, 'Bo', 'Guten Abend, Bo'],
    [23, 'Bo', 'Hallo, Bo'],
  ])('greeting at %i o\u2019clock for %j', (stunde, name, text) => {
    expect(begruessung(stunde, name)).toBe(text);
  });
});
