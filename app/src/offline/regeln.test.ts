import { describe, expect, test } from 'vitest';
import { nimmLease } from './fuehrung';
import { bewerte, istDauerfehler, istNetzfehler, ohneTrefferAlsFehler, wartezeit } from './klassifikation';
import { bannerText, erneutGescheitertText, konfliktGrund, nichtUebertragenText, zeitText } from './texte';
import type { QueuedMutation } from './typen';
import { zeilenSchluessel, zeilenVon } from './zeilen';

describe('classification', () => {
  test.each([
    ['TypeError: Failed to fetch', true, false],
    ['NETWORK REQUEST FAILED', true, false],
    ['Load failed', true, false],
    ['canceling statement due to statement timeout', true, false],
    ['read ECONNRESET', true, false],
    ['new row violates row-level security policy', false, true],
    ['permission denied for table projects', false, true],
    ['relation "x" does not exist', false, true],
    ['invalid input syntax for type uuid', false, true],
    ['internal server error', false, false],
  ])('%s: network %s, permanent %s', (message, netz, dauer) => {
    expect(istNetzfehler(message)).toBe(netz);
    expect(istDauerfehler(message)).toBe(dauer);
  });

  test.each([
    ['no error', { error: null, status: 201 }, 'ok'],
    ['no answer', { error: { message: 'TypeError: Failed to fetch' }, status: 0 }, 'netz'],
    ['thrown network error', { error: { message: 'NetworkError when attempting to fetch' } }, 'netz'],
    ['thrown other error', { error: { message: 'kaputt' } }, 'voruebergehend'],
    // A statement or lock timeout is an answer of the server, never a network failure.
    ['statement timeout', { error: { message: 'canceling statement due to statement timeout' }, status: 500 }, 'voruebergehend'],
    ['lock timeout', { error: { message: 'lock timeout' }, status: 503 }, 'voruebergehend'],
    ['row security', { error: { message: 'new row violates row-level security policy' }, status: 403 }, 'dauerhaft'],
    ['duplicate key', { error: { message: 'duplicate key value', code: '23505' }, status: 409 }, 'dauerhaft'],
    ['closed month', { error: { message: 'Dieser Monat ist abgeschlossen' }, status: 403 }, 'dauerhaft'],
    ['bad request', { error: { message: 'query is too complex' }, status: 400 }, 'dauerhaft'],
    ['server error', { error: { message: 'internal error' }, status: 500 }, 'voruebergehend'],
    ['expired token', { error: { message: 'JWT expired' }, status: 401 }, 'voruebergehend'],
  ] as const)('%s is %s', (_name, antwort, ausgang) => {
    expect(bewerte(antwort)).toBe(ausgang);
  });

  test('an update that met no row is refused, other writes are left alone', () => {
    expect(ohneTrefferAlsFehler('update', { error: null, status: 200, data: [] }).error?.message).toBe('Row not found');
    expect(ohneTrefferAlsFehler('update', { error: null, status: 200, data: [{ id: 'a' }] }).error).toBeNull();
    expect(ohneTrefferAlsFehler('delete', { error: null, status: 200, data: [] }).error).toBeNull();
  });

  test('back-off is 500·4ⁿ ms', () => {
    expect([0, 1, 2, 3].map(wartezeit)).toEqual([500, 2000, 8000, 32000]);
  });
});

describe('texts', () => {
  test.each([
    [{ online: true, syncing: false, pending: 0, konflikte: 0 }, null],
    [{ online: false, syncing: false, pending: 3, konflikte: 1 }, ['konflikt', '✖ 1 Änderung wurde nicht übertragen — tippen']],
    [{ online: true, syncing: false, pending: 0, konflikte: 2 }, ['konflikt', '✖ 2 Änderungen wurden nicht übertragen — tippen']],
    [{ online: true, syncing: true, pending: 1, konflikte: 0 }, ['sync', '↻ 1 Änderung wird synchronisiert...']],
    [{ online: true, syncing: true, pending: 4, konflikte: 0 }, ['sync', '↻ 4 Änderungen werden synchronisiert...']],
    [{ online: true, syncing: false, pending: 1, konflikte: 0 }, ['ausstehend', '⚠ 1 Änderung ausstehend — wird bei Verbindung übertragen']],
    [{ online: true, syncing: false, pending: 5, konflikte: 0 }, ['ausstehend', '⚠ 5 Änderungen ausstehend — wird bei Verbindung übertragen']],
    [{ online: false, syncing: false, pending: 5, konflikte: 0 }, ['offline', '⚠ Offline — Daten werden lokal gespeichert']],
  ] as const)('banner for %o', (lage, erwartet) => {
    const b = bannerText(lage);
    expect(b ? [b.art, b.text] : null).toEqual(erwartet);
  });

  test.each([
    ['new row violates row-level security policy for table "projects"', 'Fehlende Berechtigung — dir fehlt das Recht für diese Änderung. Frag deinen Chef.'],
    ['permission denied', 'Fehlende Berechtigung — dir fehlt das Recht für diese Änderung. Frag deinen Chef.'],
    ['null value violates not-null constraint', 'Die Daten passen nicht zu den Regeln der Datenbank (z. B. Pflichtfeld leer oder doppelter Eintrag).'],
    ['Row not found', 'Der Eintrag, auf den sich die Änderung bezieht, gibt es nicht mehr — vielleicht hat ihn jemand gelöscht.'],
    ['Dieser Monat ist abgeschlossen', 'Dieser Monat ist abgeschlossen'],
  ])('reason of "%s"', (message, grund) => {
    expect(konfliktGrund(message)).toBe(grund);
  });

  test('singular and plural of the notices', () => {
    expect(nichtUebertragenText(1)).toBe(
      '1 Änderung konnte nicht gespeichert werden. Sie sind nicht verloren — tippe oben auf den roten Balken, um sie anzusehen und erneut zu versuchen.',
    );
    expect(nichtUebertragenText(2)).toMatch(/^2 Änderungen konnten nicht gespeichert werden\. /);
    expect(erneutGescheitertText(1)).toBe('1 Änderung ist erneut gescheitert. Der Grund steht jeweils darunter.');
    expect(erneutGescheitertText(3)).toBe('3 Änderungen sind erneut gescheitert. Der Grund steht jeweils darunter.');
    expect(zeitText(new Date(2026, 2, 5, 7, 4).getTime())).toBe('05.03.2026 07:04');
  });
});

const m = (over: Partial<QueuedMutation>): QueuedMutation => ({
  id: 'x', action: 'update', table: 't', description: '', retryCount: 0, createdAt: 0, ...over,
});

describe('rows of a write', () => {
  test.each([
    ['insert of several rows', m({ action: 'insert', data: [{ id: 'a' }, { id: 'b' }] }), ['t:id=a', 't:id=b']],
    ['update by id', m({ match: { id: 'a' } }), ['t:id=a']],
    ['delete of a list', m({ action: 'delete', match: { id: ['a', 'b'] } }), ['t:id=a', 't:id=b']],
    ['insert on its own key', m({ action: 'insert', data: { user_id: 'u', project_id: 'p', x: 1 }, onConflict: 'user_id,project_id' }), ['t:project_id=p&user_id=u']],
    ['delete by that key', m({ action: 'delete', match: { user_id: 'u', project_id: 'p' } }), ['t:project_id=p&user_id=u']],
    ['procedure with named rows', m({ action: 'rpc', rows: [zeilenSchluessel('projects', { id: 'a' })] }), ['projects:id=a']],
    ['procedure without', m({ action: 'rpc' }), []],
  ])('%s', (_name, mutation, zeilen) => {
    expect(zeilenVon(mutation)).toEqual(zeilen);
  });
});

describe('lease', () => {
  test.each([
    ['free', undefined, { owner: 'ich', until: 1500 }],
    ['own, renewed', { owner: 'ich', until: 1200 }, { owner: 'ich', until: 1500 }],
    ['held by another', { owner: 'du', until: 1200 }, null],
    ['expired', { owner: 'du', until: 999 }, { owner: 'ich', until: 1500 }],
  ])('%s', (_name, alt, neu) => {
    expect(nimmLease(alt, 'ich', 1000, 500)).toEqual(neu);
  });
});
