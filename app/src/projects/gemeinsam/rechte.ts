// What the signed-in user may do with projects, from the member rights and the role.
import { useMemo } from 'react';
import { hatRolleFuer } from '../../accounts/rights/rechte';
import { useMemberPermissions, useProjektRechte } from '../../accounts/rights/useRechte';
import { useAuth } from '../../accounts/session/AuthProvider';
import type { Rechte } from '../../core/permissions';
import { anlageFehler, statusWechselFehler } from '../../core/projects';
import type { Project } from '../store/typen';

export interface ProjektDarf {
  istAdmin: boolean;
  /** Admins and poliers: templates, folders and tags of the organisation. */
  verwalten: boolean;
  anlegen: boolean;
  member: Rechte;
}

export function useProjektDarf(): ProjektDarf {
  const { profile, organization } = useAuth();
  const member = useMemberPermissions();
  return useMemo(
    () => ({
      istAdmin: profile?.role === 'admin' || !!profile?.is_superadmin,
      verwalten: hatRolleFuer('polier', profile, organization),
      anlegen: !!profile && anlageFehler(profile, member, 'aktiv') === null,
      member,
    }),
    [profile, organization, member],
  );
}

export interface StatusAktion {
  ziel: string;
  label: string;
  icon: string;
}

const AKTIONEN: (StatusAktion & { von: string[] })[] = [
  { von: ['entwurf'], ziel: 'aktiv', label: 'Freigeben', icon: 'checkmark-circle' },
  { von: ['aktiv'], ziel: 'abgeschlossen', label: 'Abschließen', icon: 'lock-closed-outline' },
  { von: ['abgeschlossen', 'archiviert'], ziel: 'aktiv', label: 'Wieder öffnen', icon: 'lock-open-outline' },
  { von: ['aktiv', 'abgeschlossen'], ziel: 'archiviert', label: 'Archivieren', icon: 'archive-outline' },
];

/** Per project: its rights (only_own_projects applied) and the status moves the rule allows. */
export function useProjektAktionen(project: Project | undefined) {
  const { profile } = useAuth();
  const rechte = useProjektRechte(project ?? null);
  return useMemo(() => {
    const erlaubt = (ziel: string) =>
      !!project && !!profile && statusWechselFehler(profile, rechte, project.status, ziel, project.is_system_default) === null;
    return {
      rechte,
      erlaubt,
      statusAktionen: project ? AKTIONEN.filter((a) => a.von.includes(project.status) && erlaubt(a.ziel)) : [],
      nurLesen: !!project && (project.status === 'abgeschlossen' || project.status === 'archiviert'),
    };
  }, [project, profile, rechte]);
}
