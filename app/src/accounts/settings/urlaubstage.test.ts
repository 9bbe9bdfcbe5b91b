import { expect, test } from 'vitest';
import { urlaubstageAusEingabe } from './urlaubstage';

test.each([
  ['28', 28],
  [' 0 ', 0],
  ['365', 365],
  ['400', null],
  ['366', null],
  ['-1', null],
  ['2,5', null],
  ['', null],
  ['abc', null],
])('%j → %j', (text, erwartet) => {
  expect(urlaubstageAusEingabe(text)).toBe(erwartet);
});
