import { describe, expect, test } from 'vitest';
import { planeDialog } from './meldung';
import { begruessung } from '../../screens/go/begruessung';
import { geburtstagEingabe, geburtstagIso, pruefeOrgSchreibrecht } from '../../accounts/session/registrierung';
import { istNetzwerkFehler } from '../../data/backend/netz';

describe('message dialog plan', () => {
  test('title and message joined by an empty line; one button is a notice', () => {
    let lief = false;
    const p = planeDialog('Nicht gespeichert', 'Text', [{ text: 'Gut', onPress: () => (lief = true) }]);
    expect(p).toMatchObject({ art: 'hinweis', text: 'Nicht gespeichert\n\nText', knopf: 'Gut' });
    if (p.art === 'hinweis') p.aktion?.();
    expect(lief).toBe(true);
    expect(planeDialog(undefined, 'Nur Text')).toMatchObject({ art: 'hinweis', text: 'Nur Text', knopf: 'OK' });
  });

  test('three buttons: first cancel, last other confirms, the middle is dropped', () => {
    const p = planeDialog('Frage', undefined, [
      { text: 'Abbrechen', style: 'cancel' },
      { text: 'Mitte' },
      { text: 'Löschen', style: 'destructive' },
    ]);
    expect(p).toMatchObject({ art: 'frage', text: 'Frage', ja: 'Löschen', nein: 'Abbrechen', verworfen: ['Mitte'] });
  });

  test('a question without cancel button still offers no', () => {
    const p = planeDialog('Frage', '', [{ text: 'A' }, {}]);
    expect(p).toMatchObject({ art: 'frage', ja: 'OK', verworfen: ['A'] });
    if (p.art === 'frage') expect(p.neinAktion).toBeUndefined();
  });
});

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

  test('only an unanswered request counts as a network failure', () => {
    expect(istNetzwerkFehler({ message: 'TypeError: Failed to fetch', code: '' }, 0)).toBe(true);
    expect(istNetzwerkFehler(new TypeError('NetworkError when attempting to fetch resource.'))).toBe(true);
    expect(istNetzwerkFehler({ message: 'JSON object requested, multiple (or no) rows returned', code: 'PGRST116' }, 406)).toBe(false);
    expect(istNetzwerkFehler({ message: 'permission denied for table profiles', code: '42501' }, 403)).toBe(false);
  });
});
