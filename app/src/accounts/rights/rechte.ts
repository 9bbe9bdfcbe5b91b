import { darfEinstellungenFuer, darfOperationsFuer } from '../../core/permissions';
import type { Organization, Profile } from '../types';

type ProfilRolle = Pick<Profile, 'role' | 'is_superadmin'>;
type OrgRechte = Pick<Organization, 'polier_permissions'>;

// Admins and platform operators always; a polier unless ops_access is explicitly off.
export function darfOperations(profile: ProfilRolle | null | undefined, organization: OrgRechte | null | undefined): boolean {
  return darfOperationsFuer(profile, organization?.polier_permissions);
}

// Admin-gated entries also open for a polier with manage_settings.
export function hatRolleFuer(
  gate: 'admin' | 'polier' | null,
  profile: ProfilRolle | null | undefined,
  organization: OrgRechte | null | undefined,
): boolean {
  if (!gate) return true;
  if (!profile) return false;
  if (gate === 'polier') return profile.role === 'admin' || profile.role === 'polier' || !!profile.is_superadmin;
  return darfEinstellungenFuer(profile, organization?.polier_permissions);
}
