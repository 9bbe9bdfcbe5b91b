export function entscheideRoute(l) {
    const [erstes, zweites] = l.segmente;
    const inAuth = erstes === '(auth)';
    // Staying forgets the last redirect, so the same target can be applied again later.
    const bleib = { ziel: null, letzteUmleitung: null };
    const geh = (ziel, schonDa) => (schonDa ? bleib : { ziel, letzteUmleitung: ziel });
    if (erstes === 'shared')
        return bleib;
    if (!l.session)
        return geh('/(auth)', inAuth);
    if (l.mfaPending && !(l.mfaOnlyOperations && !l.isOperationsUI)) {
        return geh('/(auth)/login', inAuth && zweites === 'login');
    }
    if (l.passwordRecovery)
        return geh('/(auth)/reset-password', inAuth && zweites === 'reset-password');
    if (l.passwortAbgelaufen)
        return geh('/(auth)/passwort-erneuern', inAuth && zweites === 'passwort-erneuern');
    if (l.profile && !l.organization && !l.isSuperAdmin)
        return geh('/(auth)/invite-code', zweites === 'invite-code');
    if (l.profile && (l.organization || l.isSuperAdmin)) {
        let ziel = null;
        if (inAuth && zweites === 'invite-code' && l.isAdmin)
            ziel = null;
        else if (inAuth)
            ziel = l.isOperationsUI ? '/(operations)' : '/(go)';
        else if (erstes === '(go)' && l.isOperationsUI)
            ziel = '/(operations)';
        else if (erstes === '(operations)' && !l.isOperationsUI)
            ziel = '/(go)';
        if (ziel === null)
            return bleib;
        if (ziel === l.letzteUmleitung)
            return { ziel: null, letzteUmleitung: ziel };
        return { ziel, letzteUmleitung: ziel };
    }
    return bleib;
}
