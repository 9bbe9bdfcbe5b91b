// Rights of the signed-in user, from the core's rules and the organisation's stored sets.
import { useMemo } from 'react';
import { getEnabledModules, getRoleLabels, memberRechte, polierRechte, projektRechte, } from '../core/permissions';
import { useAuth } from './AuthProvider';
export function usePolierPermissions() {
    const { profile, organization } = useAuth();
    const gespeichert = organization?.polier_permissions;
    return useMemo(() => polierRechte(profile, gespeichert), [profile, gespeichert]);
}
export function useMemberPermissions() {
    const { profile, organization } = useAuth();
    const gespeichert = organization?.member_permissions;
    return useMemo(() => memberRechte(profile, gespeichert), [profile, gespeichert]);
}
export function useProjektRechte(project) {
    const { profile, organization } = useAuth();
    const gespeichert = organization?.member_permissions;
    const creator = project ? (project.createdBy ?? project.created_by ?? null) : undefined;
    return useMemo(() => projektRechte(profile, gespeichert, creator === undefined ? null : { created_by: creator }), [profile, gespeichert, creator]);
}
export function useEnabledModules() {
    const gespeichert = useAuth().organization?.enabled_modules;
    return useMemo(() => getEnabledModules(gespeichert), [gespeichert]);
}
export function useModuleEnabled(key) {
    return useEnabledModules()[key] === true;
}
export function useRoleLabels() {
    const gespeichert = useAuth().organization?.role_labels;
    return useMemo(() => getRoleLabels(gespeichert), [gespeichert]);
}
