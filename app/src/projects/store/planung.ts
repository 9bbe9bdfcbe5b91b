// Light project reads for planning views; none of them ever returns the general pseudo-project.
import { ladeAlle } from '../../data/backend/ladeAlle';
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import type { PlanungsProjekt } from './typen';

const SPALTEN = 'id, name, client, status, phase, address, planned_start, planned_end, updated_at, folder_id, baseline_start, baseline_end';

async function planungsProjekte(orgId: string, status: readonly string[], label: string): Promise<PlanungsProjekt[]> {
  const { data, error } = await ladeAlle<PlanungsProjekt>(() =>
    supabase
      .from('projects')
      .select(SPALTEN)
      .eq('organization_id', orgId)
      .is('deleted_at', null)
      .neq('is_system_default', true)
      .in('status', [...status])
      .order('name')
      .order('id'),
  );
  protokolliereFehler(error, label);
  return data;
}

/** Active projects by name. */
export const fetchActiveProjects = (orgId: string) => planungsProjekte(orgId, ['aktiv'], 'Das Laden der aktiven Projekte');

/** Active, draft and completed projects by name. */
export const fetchOrgProjects = (orgId: string) =>
  planungsProjekte(orgId, ['aktiv', 'entwurf', 'abgeschlossen'], 'Das Laden der Projekte');

export interface ProjektZuweisung {
  project_id: string;
  user_id: string;
  name: string;
}

/** Distinct (project, person) pairs of the planned assignments, with the person's name ("?" without). */
export async function fetchAllProjectAssignees(orgId: string): Promise<ProjektZuweisung[]> {
  const [zuweisungen, profile, allgemein] = await Promise.all([
    ladeAlle<{ id: string; project_id: string; user_id: string }>(() =>
      supabase.from('project_assignments').select('id, project_id, user_id').eq('organization_id', orgId).order('id'),
    ),
    ladeAlle<{ id: string; name: string | null }>(() =>
      supabase.from('profiles').select('id, name').eq('organization_id', orgId).order('id'),
    ),
    supabase.from('projects').select('id').eq('organization_id', orgId).eq('is_system_default', true),
  ]);
  for (const e of [zuweisungen.error, profile.error, allgemein.error]) protokolliereFehler(e, 'Das Laden der Projekt-Zuweisungen');
  const ausgenommen = new Set((allgemein.data ?? []).map((p) => p.id));
  const namen = new Map(profile.data.map((p) => [p.id, p.name]));
  const gesehen = new Set<string>();
  const paare: ProjektZuweisung[] = [];
  for (const z of zuweisungen.data) {
    const schluessel = `${z.project_id}|${z.user_id}`;
    if (ausgenommen.has(z.project_id) || gesehen.has(schluessel)) continue;
    gesehen.add(schluessel);
    paare.push({ project_id: z.project_id, user_id: z.user_id, name: namen.get(z.user_id) || '?' });
  }
  return paare;
}
