// The route gate's decision, in rule order. Returns the route to replace the current one
// with (as a group route such as "/(auth)/login"), or null to stay.
export interface GateLage {
  segmente: string[];
  session: boolean;
  profile: boolean;
  organization: boolean;
  isSuperAdmin: boolean;
  // Admins stay on invite-code (their new business's code) until they choose "Zur App →".
  isAdmin: boolean;
  mfaPending: boolean;
  mfaOnlyOperations: boolean;
  passwordRecovery: boolean;
  passwortAbgelaufen: boolean;
  isOperationsUI: boolean;
  letzteUmleitung: string | null;
}

export interface GateEntscheidung {
  ziel: string | null;
  // What the gate remembers as the last redirect afterwards.
  letzteUmleitung: string | null;
}

export function entscheideRoute(l: GateLage): GateEntscheidung {
  const [erstes, zweites] = l.segmente;
  const inAuth = erstes === '(auth)';
  // Staying forgets the last redirect, so the same target can be applied again later.
  const bleib: GateEntscheidung = { ziel: null, letzteUmleitung: null };
  const geh = (ziel: string, schonDa: boolean): GateEntscheidung => (schonDa ? bleib : { ziel, letzteUmleitung: ziel });

  if (erstes === 'shared') return bleib;
  if (!l.session) return geh('/(auth)', inAuth);
  if (l.mfaPending && !(l.mfaOnlyOperations && !l.isOperationsUI)) {
    return geh('/(auth)/login', inAuth && zweites === 'login');
  }
  if (l.passwordRecovery) return geh('/(auth)/reset-password', inAuth && zweites === 'reset-password');
  if (l.passwortAbgelaufen) return geh('/(auth)/passwort-erneuern', inAuth && zweites === 'passwort-erneuern');
  if (l.profile && !l.organization && !l.isSuperAdmin) return geh('/(auth)/invite-code', zweites === 'invite-code');
  if (l.profile && (l.organization || l.isSuperAdmin)) {
    let ziel: string | null = null;
    if (inAuth && zweites === 'invite-code' && l.isAdmin) ziel = null;
    else if (inAuth) ziel = l.isOperationsUI ? '/(operations)' : '/(go)';
    else if (erstes === '(go)' && l.isOperationsUI) ziel = '/(operations)';
    else if (erstes === '(operations)' && !l.isOperationsUI) ziel = '/(go)';
    if (ziel === null) return bleib;
    if (ziel === l.letzteUmleitung) return { ziel: null, letzteUmleitung: ziel };
    return { ziel, letzteUmleitung: ziel };
  }
  return bleib;
}
