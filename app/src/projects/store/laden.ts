// Reads everything the project store holds for one organisation and user.
import { ladeAlle } from '../../data/backend/ladeAlle';
import { protokolliereFehler, type BackendFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import {
  fotoAusZeile,
  hinweisAusZeile,
  nachProjekt,
  projektAusZeile,
  protokollAusZeile,
  type ProjektMitListen,
} from './abbildung';
import type { Project, ProjectFolder, ProjectTag, TagAssignment } from './typen';
import type { Zeilen } from './zeilen';

export interface Bestand {
  projects: Project[];
  pinnedProjectIds: string[];
  folders: ProjectFolder[];
  tags: ProjectTag[];
  tagAssignments: TagAssignment[];
}

export const LISTEN_EINBETTUNG = '*, project_todos(*), project_materials(*), project_notes(*), project_wood_items(*)';

class LadeFehler extends Error {}
const pruefe = <T>(r: { data: T; error: BackendFehler | null }): T => {
  if (r.error) throw new LadeFehler(r.error.message);
  return r.data;
};

/** The whole store; throws with the server's message when a required read fails. */
export async function ladeBestand(orgId: string, userId: string): Promise<Bestand> {
  const [projekte, protokoll, profile, hinweise, fotos, pins, ordner, tags, zuordnungen] = await Promise.all([
    ladeAlle<ProjektMitListen>(() =>
      supabase
        .from('projects')
        .select(LISTEN_EINBETTUNG)
        .eq('organization_id', orgId)
        .is('deleted_at', null)
        .order('created_at', { ascending: false })
        .order('id'),
    ),
    ladeAlle<Zeilen['project_protocol']>(() =>
      supabase
        .from('project_protocol')
        .select('*')
        .eq('organization_id', orgId)
        .is('deleted_at', null)
        .order('created_at', { ascending: false })
        .order('id'),
    ),
    ladeAlle<{ id: string; name: string | null }>(() =>
      supabase.from('profiles').select('id, name').eq('organization_id', orgId).order('id'),
    ),
    ladeAlle<Zeilen['project_hints']>(() =>
      supabase
        .from('project_hints')
        .select('*')
        .eq('organization_id', orgId)
        .is('deleted_at', null)
        .order('created_at', { ascending: false })
        .order('id'),
    ),
    ladeAlle<Zeilen['project_photos']>(() =>
      supabase
        .from('project_photos')
        .select('*')
        .eq('organization_id', orgId)
        .is('deleted_at', null)
        .order('created_at', { ascending: false })
        .order('id'),
    ),
    supabase
      .from('user_pinned_projects')
      .select('project_id')
      .eq('user_id', userId)
      .eq('organization_id', orgId)
      .order('pinned_at', { ascending: false }),
    supabase.from('project_folders').select('*').eq('organization_id', orgId).order('position').order('id'),
    supabase.from('project_tags').select('*').eq('organization_id', orgId).order('position').order('id'),
    ladeAlle<Zeilen['project_tag_assignments']>(() =>
      supabase.from('project_tag_assignments').select('*').eq('organization_id', orgId).order('id'),
    ),
  ]);
  pruefe(projekte);
  // The diary is not needed to work with projects; without it the list still shows.
  protokolliereFehler(protokoll.error, 'Das Laden des Bautagebuchs');
  for (const r of [profile.error, hinweise.error, fotos.error, zuordnungen.error]) if (r) throw new LadeFehler(r.message);

  const namen = new Map(profile.data.map((p) => [p.id, p.name ?? '']));
  const hinweiseJe = nachProjekt(hinweise.data, (r) => hinweisAusZeile(r, namen));
  const fotosJe = nachProjekt(fotos.data, fotoAusZeile);
  const protokollJe = nachProjekt(protokoll.data, (r) => protokollAusZeile(r, namen));
  return {
    projects: projekte.data.map((r) =>
      projektAusZeile(r, { hints: hinweiseJe.get(r.id), photos: fotosJe.get(r.id), protocol: protokollJe.get(r.id) }),
    ),
    pinnedProjectIds: (pruefe(pins) ?? []).map((p) => p.project_id),
    folders: (pruefe(ordner) ?? []).map(ordnerAusZeile),
    tags: (pruefe(tags) ?? []).map((t) => ({ id: t.id, name: t.name ?? '', color: t.color ?? '', position: t.position ?? 0 })),
    tagAssignments: zuordnungen.data.map((z) => ({ id: z.id, project_id: z.project_id, tag_id: z.tag_id })),
  };
}

export const ordnerAusZeile = (f: Zeilen['project_folders']): ProjectFolder => ({
  id: f.id,
  parent_id: f.parent_id ?? null,
  name: f.name ?? '',
  position: f.position ?? 0,
  color: f.color ?? null,
  created_by: f.created_by ?? null,
});
