// Which projects a list shows, in which order, and the counts of its status chips.
import type { Rechte } from '../../core/permissions';
import { hubListe } from '../../core/projecthub';
import { hubEingabe, hubProjekte } from '../hub/hubEingabe';
import type { Project, ProjectFolder, TagAssignment } from '../store/typen';

export const STATUS_REIHE = ['entwurf', 'aktiv', 'abgeschlossen', 'archiviert'] as const;

/**
 * Statuses a user sees in a list. Go follows the member's `see_*` rights (everyone above a
 * member holds them all); the office hub shows drafts to admins only.
 */
export function sichtbareStatus(art: 'go' | 'office', rechte: Rechte, istAdmin: boolean): string[] {
  if (art === 'office') return STATUS_REIHE.filter((s) => s !== 'entwurf' || istAdmin);
  return STATUS_REIHE.filter((s) => rechte[`see_${s}`] === true);
}

/** Folders depth-first, siblings by position, each with its depth; orphans count as top level. */
export function ordnerBaum(folders: readonly ProjectFolder[]): { folder: ProjectFolder; tiefe: number }[] {
  const ids = new Set(folders.map((f) => f.id));
  const kinder = new Map<string | null, ProjectFolder[]>();
  for (const f of folders) {
    const eltern = f.parent_id && ids.has(f.parent_id) ? f.parent_id : null;
    kinder.set(eltern, [...(kinder.get(eltern) ?? []), f]);
  }
  const ergebnis: { folder: ProjectFolder; tiefe: number }[] = [];
  const besucht = new Set<string>();
  const gehe = (eltern: string | null, tiefe: number) => {
    for (const f of [...(kinder.get(eltern) ?? [])].sort((a, b) => a.position - b.position || a.name.localeCompare(b.name, 'de'))) {
      if (besucht.has(f.id)) continue;
      besucht.add(f.id);
      ergebnis.push({ folder: f, tiefe });
      gehe(f.id, tiefe + 1);
    }
  };
  gehe(null, 0);
  return ergebnis;
}

export interface ListenFilter {
  sichtbar: readonly string[];
  /** "alle" or one status. */
  status: string;
  suche: string;
  ordnerId: string | null;
  /** Office: a folder filter includes its sub-folders; Go filters the exact folder. */
  unterordner: boolean;
  tagIds?: readonly string[];
}

export interface ListenKontext {
  folders: readonly ProjectFolder[];
  pinnedProjectIds: readonly string[];
  tagAssignments?: readonly TagAssignment[];
  istAdmin: boolean;
}

export interface ProjektListe {
  /** Filtered, pinned first, then the latest change first. */
  projekte: Project[];
  /** Count per visible status under search and folder. */
  zahlen: Record<string, number>;
}

/** A list on core's rules (no pseudo-project, drafts for admins), narrowed to the visible statuses. */
export function projektListe(projects: readonly Project[], f: ListenFilter, k: ListenKontext): ProjektListe {
  const liste = hubListe(
    hubEingabe(hubProjekte(projects, k.tagAssignments ?? []), k.folders, [], k.pinnedProjectIds, {
      office: f.unterordner,
      isAdmin: k.istAdmin,
      status: f.status,
      search: f.suche,
      tagIds: [...(f.tagIds ?? [])],
      folderId: f.ordnerId,
      sortBy: 'aktualisiert',
      groupBy: 'keine',
    }),
  );
  const sichtbar = new Set(f.sichtbar);
  const nachId = new Map(projects.map((p) => [p.id, p]));
  return {
    projekte: liste.ids.flatMap((id) => nachId.get(id) ?? []).filter((p) => sichtbar.has(p.status)),
    zahlen: Object.fromEntries(f.sichtbar.map((s) => [s, liste.statusCounts[s] ?? 0])),
  };
}

/** The "Allgemein" card stands above the list while nothing narrows it but the active status. */
export const zeigeAllgemein = (f: Pick<ListenFilter, 'status' | 'suche' | 'ordnerId' | 'tagIds'>) =>
  (f.status === 'alle' || f.status === 'aktiv') && !f.suche.trim() && !f.ordnerId && !(f.tagIds && f.tagIds.length > 0);
