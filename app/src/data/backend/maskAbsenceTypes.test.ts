import { describe, expect, test } from 'vitest';
import { maskAbsenceTypes } from './maskAbsenceTypes';

describe('maskAbsenceTypes', () => {
  const rows = [
    { id: 1, user_id: 'ich', type: 'Urlaub' },
    { id: 2, user_id: 'kollege', type: 'Krank' },
  ];
  test('hides colleagues\u2019 types without changing the input', () => {
    const masked = maskAbsenceTypes(rows, 'ich', false);
    expect(masked.map((r) => r.type)).toEqual(['Urlaub', 'Abwesend']);
    expect(rows[1].type).toBe('Krank');
    expect(maskAbsenceTypes(rows, 'ich', true).map((r) => r.type)).toEqual(['Urlaub', 'Krank']);
  });
});
