// The store's projects, folders and tags as the core's hub list takes them.
import type { HubEingabe, HubFilter, HubProjekt } from '../../core/projecthub';
import type { Project, ProjectFolder, ProjectTag, TagAssignment } from '../store/typen';

/** Local "YYYY-MM" of a point in time; "" without one. */
export function monatVon(ms: number | null | undefined): string {
  if (!ms) return '';
  const d = new Date(ms);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}`;
}

export function hubProjekte(projects: readonly Project[], assignments: readonly TagAssignment[]): HubProjekt[] {
  const tagsJe = new Map<string, string[]>();
  for (const z of assignments) tagsJe.set(z.project_id, [...(tagsJe.get(z.project_id) ?? []), z.tag_id]);
  return projects.map((p) => ({
    id: p.id,
    name: p.name,
    client: p.client ?? '',
    address: p.address ?? '',
    status: p.status,
    folderId: p.folder_id,
    tagIds: tagsJe.get(p.id) ?? [],
    createdAt: p.createdAt || null,
    updatedAt: p.updatedAt ?? null,
    createdMonth: monatVon(p.createdAt),
    isSystemDefault: p.is_system_default,
  }));
}

export function hubEingabe(
  projekte: HubProjekt[],
  folders: readonly ProjectFolder[],
  tags: readonly ProjectTag[],
  pinnedIds: readonly string[],
  filter: HubFilter,
): HubEingabe {
  return {
    projects: projekte,
    folders: folders.map((f) => ({ id: f.id, parentId: f.parent_id, name: f.name })),
    tags: tags.map((t) => ({ id: t.id, name: t.name })),
    pinnedIds: [...pinnedIds],
    // Open shopping-list entries come with the shopping list.
    bedarfIds: [],
    filter,
  };
}
