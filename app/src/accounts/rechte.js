import { darfEinstellungenFuer, darfOperationsFuer } from '../core/permissions';
// Admins and platform operators always; a polier unless ops_access is explicitly off.
export function darfOperations(profile, organization) {
    return darfOperationsFuer(profile, organization?.polier_permissions);
}
// Admin-gated entries also open for a polier with manage_settings.
export function hatRolleFuer(gate, profile, organization) {
    if (!gate)
        return true;
    if (!profile)
        return false;
    if (gate === 'polier')
        return profile.role === 'admin' || profile.role === 'polier' || !!profile.is_superadmin;
    return darfEinstellungenFuer(profile, organization?.polier_permissions);
}
