// The account store's member management: role change, removal, sign-out everywhere,
// ownership transfer and invite-code rotation. The server checks the same rules in one
// transaction; these checks only give the friendly text first.
import { useMemo } from 'react';
import { supabase } from '../data/supabase';
import { RECHTE_TEXTE, entfernenFehler, getRoleLabels, inhaberwechselFehler, rollenwechselFehler, sitzungenBeendenFehler, } from '../core/permissions';
const ROTATION_VERSUCHE = 3;
const istDuplikat = (message) => /duplicate key|23505/i.test(message);
// Up to three attempts; only a duplicate code is worth another one.
export async function rotiereMitVersuchen(versuch) {
    let letzte = '';
    for (let i = 0; i < ROTATION_VERSUCHE; i++) {
        const { data, error } = await versuch();
        if (!error && typeof data === 'string')
            return { code: data };
        letzte = error?.message ?? '';
        if (!error || !istDuplikat(letzte))
            break;
    }
    return { fehler: letzte || RECHTE_TEXTE.CODE_NICHT_GEWECHSELT };
}
async function rolleVon(userId) {
    const { data } = await supabase.from('profiles').select('role').eq('id', userId).maybeSingle();
    return data?.role ?? null;
}
async function adminAnzahl(organizationId) {
    const { count } = await supabase
        .from('profiles')
        .select('id', { count: 'exact', head: true })
        .eq('organization_id', organizationId)
        .eq('role', 'admin');
    return count ?? 0;
}
export function useMitgliederVerwaltung(z) {
    const { stand, setOrganization, refreshProfile } = z;
    return useMemo(() => {
        const eigeneAenderung = async (userId) => {
            if (userId === stand.current.session?.user.id)
                await refreshProfile();
        };
        return {
            setMemberRole: async (userId, role) => {
                const { session, organization } = stand.current;
                if (!session || !organization)
                    return RECHTE_TEXTE.NICHT_EINGELOGGT;
                const besitzer = organization.owner_id === userId;
                let fehler = rollenwechselFehler(besitzer, role, 'admin', Number.MAX_SAFE_INTEGER);
                if (!fehler && role !== 'admin') {
                    const jetzt = await rolleVon(userId);
                    if (jetzt === 'admin')
                        fehler = rollenwechselFehler(besitzer, role, jetzt, await adminAnzahl(organization.id));
                }
                if (fehler)
                    return fehler;
                const { error } = await supabase.rpc('set_member_role', { p_user_id: userId, p_role: role });
                if (error)
                    return error.message;
                await eigeneAenderung(userId);
                return null;
            },
            removeMember: async (userId) => {
                const { session, organization } = stand.current;
                if (!session || !organization)
                    return RECHTE_TEXTE.NICHT_EINGELOGGT;
                const besitzer = organization.owner_id === userId;
                let fehler = entfernenFehler(besitzer, '', 0);
                if (!fehler && (await rolleVon(userId)) === 'admin')
                    fehler = entfernenFehler(false, 'admin', await adminAnzahl(organization.id));
                if (fehler)
                    return fehler;
                const { error } = await supabase.rpc('remove_member_from_org', { p_user_id: userId });
                if (error)
                    return error.message;
                await eigeneAenderung(userId);
                return null;
            },
            sitzungenBeenden: async (userId) => {
                if (!stand.current.session)
                    return { fehler: RECHTE_TEXTE.NICHT_EINGELOGGT };
                const { data, error } = await supabase.rpc('sitzungen_beenden', { p_user_id: userId });
                if (error) {
                    const adminLabel = getRoleLabels(stand.current.organization?.role_labels).admin;
                    return { fehler: sitzungenBeendenFehler(error.message, adminLabel) };
                }
                return { anzahl: typeof data === 'number' ? data : 0 };
            },
            transferOwnership: async (userId) => {
                const { session, organization } = stand.current;
                if (!session || !organization)
                    return RECHTE_TEXTE.NICHT_EINGELOGGT;
                const besitzer = organization.owner_id === session.user.id;
                const fehler = inhaberwechselFehler(besitzer, besitzer ? ((await rolleVon(userId)) ?? '') : 'admin');
                if (fehler)
                    return fehler;
                const { error } = await supabase.rpc('transfer_ownership', { p_user_id: userId });
                if (error)
                    return error.message;
                setOrganization((alt) => (alt ? { ...alt, owner_id: userId } : alt));
                return null;
            },
            rotateInviteCode: async () => {
                const { session, profile, organization } = stand.current;
                if (!session)
                    return { fehler: RECHTE_TEXTE.NICHT_EINGELOGGT };
                if (!organization)
                    return { fehler: RECHTE_TEXTE.KEIN_BETRIEB };
                if (profile?.role !== 'admin' && !profile?.is_superadmin)
                    return { fehler: RECHTE_TEXTE.NUR_CHEF_CODE };
                const ergebnis = await rotiereMitVersuchen(() => supabase.rpc('rotate_invite_code'));
                if ('code' in ergebnis)
                    setOrganization((alt) => (alt ? { ...alt, invite_code: ergebnis.code } : alt));
                return ergebnis;
            },
        };
    }, [stand, setOrganization, refreshProfile]);
}
