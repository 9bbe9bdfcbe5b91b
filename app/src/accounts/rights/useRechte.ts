// Rights of the signed-in user, from the core's rules and the organisation's stored sets.
import { useMemo } from 'react';
import {
  getEnabledModules,
  getRoleLabels,
  memberRechte,
  polierRechte,
  projektRechte,
  type ProjektRef,
  type Rechte,
  type RoleLabels,
} from '../../core/permissions';
import { useAuth } from '../session/AuthProvider';

export function usePolierPermissions(): Rechte {
  const { profile, organization } = useAuth();
  const gespeichert = organization?.polier_permissions;
  return useMemo(() => polierRechte(profile, gespeichert), [profile, gespeichert]);
}

export function useMemberPermissions(): Rechte {
  const { profile, organization } = useAuth();
  const gespeichert = organization?.member_permissions;
  return useMemo(() => memberRechte(profile, gespeichert), [profile, gespeichert]);
}

export function useProjektRechte(project?: ProjektRef | null): Rechte {
  const { profile, organization } = useAuth();
  const gespeichert = organization?.member_permissions;
  const creator = project ? (project.createdBy ?? project.created_by ?? null) : undefined;
  return useMemo(
    () => projektRechte(profile, gespeichert, creator === undefined ? null : { created_by: creator }),
    [profile, gespeichert, creator],
  );
}

export function useEnabledModules(): Rechte {
  const gespeichert = useAuth().organization?.enabled_modules;
  return useMemo(() => getEnabledModules(gespeichert), [gespeichert]);
}

export function useModuleEnabled(key: string): boolean {
  return useEnabledModules()[key] === true;
}

export function useRoleLabels(): RoleLabels {
  const gespeichert = useAuth().organization?.role_labels;
  return useMemo(() => getRoleLabels(gespeichert), [gespeichert]);
}
