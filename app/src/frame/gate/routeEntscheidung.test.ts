import { describe, expect, test } from 'vitest';
import { entscheideRoute, type GateLage } from './routeEntscheidung';
import { pfad, segmente } from '../routing/routen';

const angemeldet: GateLage = {
  segmente: ['(auth)'],
  session: true,
  profile: true,
  organization: true,
  isSuperAdmin: false,
  isAdmin: false,
  mfaPending: false,
  mfaOnlyOperations: false,
  passwordRecovery: false,
  passwortAbgelaufen: false,
  isOperationsUI: false,
  letzteUmleitung: null,
};

const an = (pfadText: string, extra: Partial<GateLage> = {}): GateLage => ({ ...angemeldet, segmente: segmente(pfadText), ...extra });

describe('route gate', () => {
  const faelle: Array<[string, GateLage, string | null]> = [
    ['shared pages are never redirected, even signed out', an('/shared/abc', { session: false }), null],
    ['no session goes to welcome', an('/operations/stunden', { session: false }), '/(auth)'],
    ['no session stays inside auth', an('/register', { session: false }), null],
    ['pending factor goes to login', an('/go', { mfaPending: true }), '/(auth)/login'],
    ['pending factor stays on login', an('/login', { mfaPending: true }), null],
    ['pending factor, ops-only rule, Go face: no stop', an('/go/stunden', { mfaPending: true, mfaOnlyOperations: true }), null],
    ['pending factor, ops-only rule, Operations face: login', an('/operations', { mfaPending: true, mfaOnlyOperations: true, isOperationsUI: true }), '/(auth)/login'],
    ['recovery goes to reset-password', an('/go', { passwordRecovery: true }), '/(auth)/reset-password'],
    ['expired grace period forces renewal', an('/operations', { passwortAbgelaufen: true, isOperationsUI: true }), '/(auth)/passwort-erneuern'],
    ['no organisation lands on invite-code', an('/go', { organization: false }), '/(auth)/invite-code'],
    ['no organisation already there', an('/invite-code', { organization: false }), null],
    ['platform operator without organisation enters the face', an('/', { organization: false, isSuperAdmin: true, isOperationsUI: true }), '/(operations)'],
    ['from auth to Go', an('/login'), '/(go)'],
    ['from auth to Operations', an('/login', { isOperationsUI: true }), '/(operations)'],
    ['Go while Operations is shown', an('/go/stunden', { isOperationsUI: true }), '/(operations)'],
    ['Operations while Go is shown', an('/operations/baustellen/1'), '/(go)'],
    ['inside the right face: stay', an('/operations/kalender', { isOperationsUI: true }), null],
    ['admin stays on the new business code', an('/invite-code', { isAdmin: true, isOperationsUI: true }), null],
    ['member leaves invite-code once joined', an('/invite-code'), '/(go)'],
    ['same target as the last redirect is not repeated', an('/login', { letzteUmleitung: '/(go)' }), null],
  ];
  test.each(faelle)('%s', (_name, lage, ziel) => {
    expect(entscheideRoute(lage).ziel).toBe(ziel);
  });

  test('staying forgets the last redirect, so a later sign-in redirects again', () => {
    const erst = entscheideRoute(an('/login', { isOperationsUI: true }));
    expect(erst).toEqual({ ziel: '/(operations)', letzteUmleitung: '/(operations)' });
    const drin = entscheideRoute(an('/operations', { isOperationsUI: true, letzteUmleitung: erst.letzteUmleitung }));
    expect(drin).toEqual({ ziel: null, letzteUmleitung: null });
    const raus = entscheideRoute(an('/operations', { session: false, letzteUmleitung: drin.letzteUmleitung }));
    const willkommen = entscheideRoute(an('/', { session: false, letzteUmleitung: raus.letzteUmleitung }));
    const wieder = entscheideRoute(an('/login', { isOperationsUI: true, letzteUmleitung: willkommen.letzteUmleitung }));
    expect(wieder.ziel).toBe('/(operations)');
  });
});

describe('route paths', () => {
  test.each([
    ['/', ['(auth)']],
    ['/login', ['(auth)', 'login']],
    ['/go', ['(go)']],
    ['/go/unternehmen/7', ['(go)', 'unternehmen', '7']],
    ['/operations/kontakte/mitarbeiter/9', ['(operations)', 'kontakte', 'mitarbeiter', '9']],
    ['/shared/tok', ['shared', 'tok']],
  ])('%s has segments %j', (p, segs) => {
    expect(segmente(p)).toEqual(segs);
  });
  test.each([
    ['/(auth)', '/'],
    ['/(auth)/invite-code', '/invite-code'],
    ['/(go)', '/go'],
    ['/(operations)/index', '/operations'],
    ['/(operations)/stunden', '/operations/stunden'],
  ])('%s is shown as %s', (route, sichtbar) => {
    expect(pfad(route)).toBe(sichtbar);
  });
});
