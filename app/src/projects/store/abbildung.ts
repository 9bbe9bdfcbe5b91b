// Rows as the server sends them → the store's objects, and back for the child lists.
import type {
  DefaultMachine,
  HintItem,
  MaterialItem,
  NoteItem,
  PhotoItem,
  Project,
  ProtocolEntry,
  TodoItem,
  WoodItem,
} from './typen';
import type { Zeilen } from './zeilen';

const text = (v: unknown): string => (typeof v === 'string' ? v : v == null ? '' : String(v));
const textOderNull = (v: unknown): string | null => (v == null || v === '' ? null : String(v));
// Numbers may arrive as text (numeric columns); anything unreadable is null.
export const zahlOderNull = (v: unknown): number | null => {
  if (v == null || v === '') return null;
  const n = typeof v === 'number' ? v : Number(v);
  return Number.isFinite(n) ? n : null;
};
const zahl = (v: unknown, ersatz: number): number => zahlOderNull(v) ?? ersatz;
const ms = (v: unknown): number => {
  const t = typeof v === 'string' ? Date.parse(v) : NaN;
  return Number.isFinite(t) ? t : 0;
};
const nachErstellung = <T extends { createdAt: number; id: string }>(a: T, b: T) =>
  a.createdAt - b.createdAt || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

function maschinen(v: unknown): DefaultMachine[] | null {
  if (!Array.isArray(v) || v.length === 0) return null;
  return v.map((m: Record<string, unknown>) => ({
    machineId: text(m?.machineId),
    machineName: text(m?.machineName),
    option: textOderNull(m?.option),
  }));
}

export const todoAusZeile = (r: Zeilen['project_todos']): TodoItem => ({
  id: r.id,
  text: text(r.text),
  done: r.done === true,
  createdAt: ms(r.created_at),
});

export const materialAusZeile = (r: Zeilen['project_materials']): MaterialItem => ({
  id: r.id,
  title: text(r.title),
  qty: zahl(r.qty, 0),
  unit: text(r.unit) || 'Stk',
  done: r.done === true,
  location: text(r.location) || 'benötigt',
  articleId: r.article_id ?? null,
  milestoneId: r.milestone_id ?? null,
  createdAt: ms(r.created_at),
  createdBy: r.created_by ?? null,
});

export const notizAusZeile = (r: Zeilen['project_notes']): NoteItem => ({
  id: r.id,
  text: text(r.text),
  createdAt: ms(r.created_at),
});

export const holzAusZeile = (r: Zeilen['project_wood_items']): WoodItem => ({
  id: r.id,
  baumart: text(r.baumart),
  sorte: text(r.sorte),
  gueteklasse: text(r.gueteklasse),
  staerke_cm: zahlOderNull(r.staerke_cm),
  laenge_m: zahlOderNull(r.laenge_m),
  stueckzahl: zahl(r.stueckzahl, 1),
  festmeter: zahl(r.festmeter, 0),
  note: text(r.note),
  createdAt: ms(r.created_at),
});

export const hinweisAusZeile = (r: Zeilen['project_hints'], namen: ReadonlyMap<string, string>): HintItem => ({
  id: r.id,
  text: text(r.text),
  createdBy: r.created_by ?? null,
  createdByName: (r.created_by && namen.get(r.created_by)) || '',
  createdAt: ms(r.created_at),
});

export const fotoAusZeile = (r: Zeilen['project_photos']): PhotoItem => ({
  id: r.id,
  projectId: r.project_id,
  localUri: null,
  storagePath: text(r.storage_path),
  remoteUrl: null,
  syncStatus: 'synced',
  createdBy: r.created_by ?? null,
  createdAt: ms(r.created_at),
  fileSize: zahl(r.file_size, 0),
  note: text(r.note),
  folderId: r.folder_id ?? null,
});

export const protokollAusZeile = (r: Zeilen['project_protocol'], namen: ReadonlyMap<string, string>): ProtocolEntry => ({
  id: r.id,
  type: text(r.type),
  text: text(r.text),
  resolved: r.resolved === true,
  problemStatus: r.problem_status ?? null,
  photos: Array.isArray(r.photos) ? r.photos.map(text) : [],
  createdBy: r.created_by ?? null,
  createdByName: (r.created_by && namen.get(r.created_by)) || '',
  createdAt: ms(r.created_at),
});

/** A project row with its embedded lists; hints, photos and diary come from their own reads. */
export type ProjektMitListen = Zeilen['projects'] & {
  project_todos?: Zeilen['project_todos'][] | null;
  project_materials?: Zeilen['project_materials'][] | null;
  project_notes?: Zeilen['project_notes'][] | null;
  project_wood_items?: Zeilen['project_wood_items'][] | null;
};

export interface Beilagen {
  hints?: HintItem[];
  photos?: PhotoItem[];
  protocol?: ProtocolEntry[];
}

export function projektAusZeile(r: ProjektMitListen, beilagen: Beilagen = {}): Project {
  const updated = ms(r.updated_at);
  return {
    id: r.id,
    name: text(r.name),
    address: text(r.address),
    client: text(r.client),
    client_phone: text(r.client_phone),
    client_email: text(r.client_email),
    client_contact_id: r.client_contact_id ?? null,
    status: text(r.status),
    phase: r.phase ?? null,
    note: text(r.note),
    progress: zahl(r.progress, 0),
    budget: zahlOderNull(r.budget),
    billing_rate: zahlOderNull(r.billing_rate),
    planned_hours: zahlOderNull(r.planned_hours),
    area_m2: zahlOderNull(r.area_m2),
    gps_coordinates: textOderNull(r.gps_coordinates),
    default_machines: maschinen(r.default_machines),
    is_system_default: r.is_system_default === true,
    folder_id: r.folder_id ?? null,
    planned_start: r.planned_start ?? null,
    planned_end: r.planned_end ?? null,
    baseline_start: r.baseline_start ?? null,
    baseline_end: r.baseline_end ?? null,
    archived_at: r.archived_at ?? null,
    archived_photo_count: zahl(r.archived_photo_count, 0),
    archived_doc_count: zahl(r.archived_doc_count, 0),
    archived_storage_bytes: zahl(r.archived_storage_bytes, 0),
    createdAt: ms(r.created_at),
    ...(r.updated_at ? { updatedAt: updated } : {}),
    createdBy: r.created_by ?? null,
    todos: (r.project_todos ?? []).map(todoAusZeile).sort(nachErstellung),
    material: (r.project_materials ?? []).map(materialAusZeile).sort(nachErstellung),
    notes: (r.project_notes ?? []).map(notizAusZeile).sort(nachErstellung),
    wood: (r.project_wood_items ?? []).map(holzAusZeile).sort(nachErstellung),
    hints: beilagen.hints ?? [],
    photos: beilagen.photos ?? [],
    protocol: beilagen.protocol ?? [],
  };
}

/** Groups rows by their project, keeping the read order. */
export function nachProjekt<R extends { project_id: string }, T>(rows: readonly R[], abbilden: (r: R) => T): Map<string, T[]> {
  const m = new Map<string, T[]>();
  for (const r of rows) {
    const liste = m.get(r.project_id);
    if (liste) liste.push(abbilden(r));
    else m.set(r.project_id, [abbilden(r)]);
  }
  return m;
}

/** The list for the offline cache: no device or signed addresses of photos. */
export function fuerCache(projects: readonly Project[]): Project[] {
  return projects.map((p) => ({ ...p, photos: p.photos.map((f) => ({ ...f, localUri: null, remoteUrl: null })) }));
}

/** A cached list as shown offline: photos count as synced and carry no addresses. */
export function ausCache(projects: readonly Project[]): Project[] {
  return projects.map((p) => ({
    ...p,
    photos: (p.photos ?? []).map((f) => ({ ...f, localUri: null, remoteUrl: null, syncStatus: 'synced' as const })),
  }));
}
