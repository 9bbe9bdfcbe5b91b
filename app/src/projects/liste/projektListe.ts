// Which projects a list shows, in which order, and the counts of its status chips.
import type { Rechte } from '../../core/permissions';
import type { Project, ProjectFolder } from '../store/typen';

export const STATUS_REIHE = ['entwurf', 'aktiv', 'abgeschlossen', 'archiviert'] as const;

/**
 * Statuses a user sees in a list. Go follows the member's `see_*` rights (everyone above a
 * member holds them all); the office hub shows drafts to admins only.
 */
export function sichtbareStatus(art: 'go' | 'office', rechte: Rechte, istAdmin: boolean): string[] {
  if (art === 'office') return STATUS_REIHE.filter((s) => s !== 'entwurf' || istAdmin);
  return STATUS_REIHE.filter((s) => rechte[`see_${s}`] === true);
}

/** The folder and every folder below it. */
export function ordnerMitUnterordnern(folders: readonly ProjectFolder[], id: string): Set<string> {
  const ids = new Set([id]);
  for (let gewachsen = true; gewachsen; ) {
    gewachsen = false;
    for (const f of folders)
      if (f.parent_id && ids.has(f.parent_id) && !ids.has(f.id)) {
        ids.add(f.id);
        gewachsen = true;
      }
  }
  return ids;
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
  /** Tag ids per project. */
  tagsJe?: ReadonlyMap<string, readonly string[]>;
}

const zuletzt = (p: Project) => p.updatedAt ?? p.createdAt;

/** The projects of a list: no pseudo-project, filtered, pinned first, then the latest change first. */
export function filtereProjekte(projects: readonly Project[], f: ListenFilter, k: ListenKontext): Project[] {
  const sichtbar = new Set(f.sichtbar);
  const suche = f.suche.trim().toLocaleLowerCase('de');
  const ordner = f.ordnerId ? (f.unterordner ? ordnerMitUnterordnern(k.folders, f.ordnerId) : new Set([f.ordnerId])) : null;
  const tags = f.tagIds && f.tagIds.length > 0 ? new Set(f.tagIds) : null;
  const pins = new Set(k.pinnedProjectIds);
  return projects
    .filter(
      (p) =>
        !p.is_system_default &&
        sichtbar.has(p.status) &&
        (f.status === 'alle' || p.status === f.status) &&
        (!suche || [p.name, p.client, p.address].some((t) => t.toLocaleLowerCase('de').includes(suche))) &&
        (!ordner || (p.folder_id !== null && ordner.has(p.folder_id))) &&
        (!tags || (k.tagsJe?.get(p.id) ?? []).some((t) => tags.has(t))),
    )
    .sort((a, b) => Number(pins.has(b.id)) - Number(pins.has(a.id)) || zuletzt(b) - zuletzt(a));
}

/** Count per visible status, pseudo-project left out. */
export function statusZahlen(projects: readonly Project[], sichtbar: readonly string[]): Record<string, number> {
  const zahlen: Record<string, number> = Object.fromEntries(sichtbar.map((s) => [s, 0]));
  for (const p of projects) if (!p.is_system_default && p.status in zahlen) zahlen[p.status]++;
  return zahlen;
}

/** The "Allgemein" card stands above the list while nothing narrows it but the active status. */
export const zeigeAllgemein = (f: Pick<ListenFilter, 'status' | 'suche' | 'ordnerId' | 'tagIds'>) =>
  (f.status === 'alle' || f.status === 'aktiv') && !f.suche.trim() && !f.ordnerId && !(f.tagIds && f.tagIds.length > 0);
