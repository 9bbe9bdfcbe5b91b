import type { Organization, Profile } from './types';

type ProfilRolle = Pick<Profile, 'role' | 'is_superadmin'>;
type OrgRechte = Pick<Organization, 'polier_permissions'>;

// Admins and platform operators always; a polier unless ops_access is explicitly off.
export function darfOperations(profile: ProfilRolle | null | undefined, organization: OrgRechte | null | undefined): boolean {
  if (!profile) return false;
  if (profile.role === 'admin' || profile.is_superadmin) return true;
  if (profile.role === 'polier') return organization?.polier_permissions?.ops_access !== false;
  return false;
}

// Admin-gated entries also open for a polier with manage_settings.
export function hatRolleFuer(
  gate: 'admin' | 'polier' | null,
  profile: ProfilRolle | null | undefined,
  organization: OrgRechte | null | undefined,
): boolean {
  if (!gate) return true;
  if (!profile) return false;
  if (profile.role === 'admin' || profile.is_superadmin) return true;
  if (profile.role !== 'polier') return false;
  if (gate === 'polier') return true;
  return organization?.polier_permissions?.manage_settings === true;
}
