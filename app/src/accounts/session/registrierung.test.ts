import { describe, expect, test } from 'vitest';
import { geburtstagEingabe, geburtstagIso, pruefeOrgSchreibrecht } from './registrierung';

describe('form helpers', () => {
  test.each([
    ['0', '', '0'],
    ['01', '0', '01.'],
    ['01.0', '01.', '01.0'],
    ['01.02', '01.0', '01.02.'],
    ['01.02.19901', '01.02.1990', '01.02.1990'],
    ['01.', '01.0', '01.'],
    ['1a/2', '', '12.'],
  ])('typing %j after %j gives %j', (neu, alt, erwartet) => {
    expect(geburtstagEingabe(neu, alt)).toBe(erwartet);
  });

  test.each([
    ['01.02.1990', '1990-02-01'],
    ['1.2.1990', '1990-02-01'],
    ['01.02.', null],
    ['', null],
  ])('birthday %j as %j', (text, iso) => {
    expect(geburtstagIso(text)).toBe(iso);
  });

  test('organisation writes check signed in, organisation, role in this order', () => {
    const lage = { angemeldet: true, organisation: true, admin: true, besitzer: false };
    const t = 'Nur Admins können das Bundesland ändern';
    expect(pruefeOrgSchreibrecht({ ...lage, angemeldet: false, organisation: false, admin: false }, t)).toBe('Nicht eingeloggt');
    expect(pruefeOrgSchreibrecht({ ...lage, organisation: false, admin: false }, t)).toBe('Keine Organisation');
    expect(pruefeOrgSchreibrecht({ ...lage, admin: false }, t)).toBe(t);
    expect(pruefeOrgSchreibrecht(lage, t)).toBeNull();
    expect(pruefeOrgSchreibrecht(lage, t, true)).toBe('Nur der Besitzer kann diese Einstellung ändern');
  });
});
