// The account store's member management: role change, removal, sign-out everywhere,
// ownership transfer and invite-code rotation. The server checks the same rules in one
// transaction; these checks only give the friendly text first.
import { useMemo, type MutableRefObject } from 'react';
import type { Session } from '@supabase/supabase-js';
import { supabase } from '../../data/backend/supabase';
import {
  RECHTE_TEXTE,
  entfernenFehler,
  getRoleLabels,
  inhaberwechselFehler,
  rollenwechselFehler,
  sitzungenBeendenFehler,
} from '../../core/permissions';
import type { Organization, Profile, Rolle } from '../types';

type Ergebnis = Promise<string | null>;

export interface MitgliederVerwaltung {
  setMemberRole(userId: string, role: Rolle): Ergebnis;
  removeMember(userId: string): Ergebnis;
  sitzungenBeenden(userId: string): Promise<{ anzahl: number; fehler?: undefined } | { fehler: string; anzahl?: undefined }>;
  transferOwnership(userId: string): Ergebnis;
  rotateInviteCode(): Promise<{ code: string; fehler?: undefined } | { fehler: string; code?: undefined }>;
}

export interface MitgliederZustand {
  stand: MutableRefObject<{ session: Session | null; profile: Profile | null; organization: Organization | null }>;
  setOrganization(update: (alt: Organization | null) => Organization | null): void;
  refreshProfile(): Promise<void>;
}

const ROTATION_VERSUCHE = 3;
const istDuplikat = (message: string) => /duplicate key|23505/i.test(message);

// Up to three attempts; only a duplicate code is worth another one.
export async function rotiereMitVersuchen(
  versuch: () => PromiseLike<{ data: unknown; error: { message: string } | null }>,
): Promise<{ code: string } | { fehler: string }> {
  let letzte = '';
  for (let i = 0; i < ROTATION_VERSUCHE; i++) {
    const { data, error } = await versuch();
    if (!error && typeof data === 'string') return { code: data };
    letzte = error?.message ?? '';
    if (!error || !istDuplikat(letzte)) break;
  }
  return { fehler: letzte || RECHTE_TEXTE.CODE_NICHT_GEWECHSELT };
}

async function rolleVon(userId: string): Promise<string | null> {
  const { data } = await supabase.from('profiles').select('role').eq('id', userId).maybeSingle();
  return (data as { role: string } | null)?.role ?? null;
}

async function adminAnzahl(organizationId: string): Promise<number> {
  const { count } = await supabase
    .from('profiles')
    .select('id', { count: 'exact', head: true })
    .eq('organization_id', organizationId)
    .eq('role', 'admin');
  return count ?? 0;
}

export function useMitgliederVerwaltung(z: MitgliederZustand): MitgliederVerwaltung {
  const { stand, setOrganization, refreshProfile } = z;
  return useMemo<MitgliederVerwaltung>(() => {
    const eigeneAenderung = async (userId: string) => {
      if (userId === stand.current.session?.user.id) await refreshProfile();
    };
    return {
      setMemberRole: async (userId, role) => {
        const { session, organization } = stand.current;
        if (!session || !organization) return RECHTE_TEXTE.NICHT_EINGELOGGT;
        const besitzer = organization.owner_id === userId;
        let fehler = rollenwechselFehler(besitzer, role, 'admin', Number.MAX_SAFE_INTEGER);
        if (!fehler && role !== 'admin') {
          const jetzt = await rolleVon(userId);
          if (jetzt === 'admin') fehler = rollenwechselFehler(besitzer, role, jetzt, await adminAnzahl(organization.id));
        }
        if (fehler) return fehler;
        const { error } = await supabase.rpc('set_member_role', { p_user_id: userId, p_role: role });
        if (error) return error.message;
        await eigeneAenderung(userId);
        return null;
      },
      removeMember: async (userId) => {
        const { session, organization } = stand.current;
        if (!session || !organization) return RECHTE_TEXTE.NICHT_EINGELOGGT;
        const besitzer = organization.owner_id === userId;
        let fehler = entfernenFehler(besitzer, '', 0);
        if (!fehler && (await rolleVon(userId)) === 'admin')
          fehler = entfernenFehler(false, 'admin', await adminAnzahl(organization.id));
        if (fehler) return fehler;
        const { error } = await supabase.rpc('remove_member_from_org', { p_user_id: userId });
        if (error) return error.message;
        await eigeneAenderung(userId);
        return null;
      },
      sitzungenBeenden: async (userId) => {
        if (!stand.current.session) return { fehler: RECHTE_TEXTE.NICHT_EINGELOGGT };
        const { data, error } = await supabase.rpc('sitzungen_beenden', { p_user_id: userId });
        if (error) {
          const adminLabel = getRoleLabels(stand.current.organization?.role_labels).admin;
          return { fehler: sitzungenBeendenFehler(error.message, adminLabel) };
        }
        return { anzahl: typeof data === 'number' ? data : 0 };
      },
      transferOwnership: async (userId) => {
        const { session, organization } = stand.current;
        if (!session || !organization) return RECHTE_TEXTE.NICHT_EINGELOGGT;
        const besitzer = organization.owner_id === session.user.id;
        const fehler = inhaberwechselFehler(besitzer, besitzer ? ((await rolleVon(userId)) ?? '') : 'admin');
        if (fehler) return fehler;
        const { error } = await supabase.rpc('transfer_ownership', { p_user_id: userId });
        if (error) return error.message;
        setOrganization((alt) => (alt ? { ...alt, owner_id: userId } : alt));
        return null;
      },
      rotateInviteCode: async () => {
        const { session, profile, organization } = stand.current;
        if (!session) return { fehler: RECHTE_TEXTE.NICHT_EINGELOGGT };
        if (!organization) return { fehler: RECHTE_TEXTE.KEIN_BETRIEB };
        if (profile?.role !== 'admin' && !profile?.is_superadmin) return { fehler: RECHTE_TEXTE.NUR_CHEF_CODE };
        const ergebnis = await rotiereMitVersuchen(() => supabase.rpc('rotate_invite_code'));
        if ('code' in ergebnis) setOrganization((alt) => (alt ? { ...alt, invite_code: ergebnis.code } : alt));
        return ergebnis;
      },
    };
  }, [stand, setOrganization, refreshProfile]);
}
