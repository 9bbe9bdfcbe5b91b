// The trash: reading every trash table of the organisation, restoring, deleting for good,
// emptying and the purge of expired rows. Restoring and deleting go through the server's
// procedures, which check the rights, the closed months and the organisation.
import type { Rows } from '../../data/generated/rows';
import { ladeAlle } from '../../data/backend/ladeAlle';
import { protokolliereFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import {
  TRASH_TEXTE,
  TRASH_TYPES,
  trashItemName,
  trashItemSubtitle,
  trashOwnerColumn,
  trashSeesAll,
  type TrashType,
} from '../../core/trash';

/** The trash tables that exist on the server (a name here must be a table of the data API). */
export const TRASH_TABLES = [
  'projects',
  'time_entries',
  'absences',
  'project_templates',
  'project_protocol',
  'project_milestones',
  'project_hints',
] as const satisfies readonly (keyof Rows)[];

export interface TrashItem {
  id: string;
  type: string;
  name: string;
  subtitle: string;
  deleted_at: string;
  deleted_by_name: string;
  project_id: string | null;
}

/** A type whose table could not be read. */
export interface TrashLoadError {
  type: string;
  label: string;
  message: string;
}

export interface TrashContent {
  items: TrashItem[];
  errors: TrashLoadError[];
}

type Zeile = Record<string, unknown> & { id: string; deleted_at: string; deleted_by?: string | null };

export const vorhandeneTypen = (): TrashType[] =>
  TRASH_TYPES.filter((t) => (TRASH_TABLES as readonly string[]).includes(t.table) && t.scope !== 'restore_only');

// Absences are read through their visibility view.
const leseTabelle = (t: TrashType) => (t.table === 'absences' ? 'absences_sichtbar' : t.table);

async function ladeTyp(t: TrashType, orgId: string, userId: string, siehtAlles: boolean) {
  return ladeAlle<Zeile>(() => {
    let abfrage = supabase.from(leseTabelle(t)).select('*').not('deleted_at', 'is', null);
    abfrage = t.scope === 'own_user' ? abfrage.eq('user_id', userId) : abfrage.eq('organization_id', orgId);
    if (!siehtAlles && t.scope !== 'own_user') abfrage = abfrage.eq(trashOwnerColumn(t.type), userId);
    return abfrage.order('deleted_at', { ascending: false }).order('id');
  });
}

/** Everything in the trash the user sees there, newest deletion first, and the types that failed. */
export async function fetchAllTrash(orgId: string, userId: string, role: string | null | undefined): Promise<TrashContent> {
  const namen = new Map<string, string>();
  const personen = await supabase.from('profiles').select('id, name').eq('organization_id', orgId);
  protokolliereFehler(personen.error, 'Das Laden der Namen für den Papierkorb');
  for (const p of personen.data ?? []) namen.set(p.id as string, (p.name as string | null) ?? '');

  const siehtAlles = trashSeesAll(role);
  const typen = vorhandeneTypen();
  const gelesen = await Promise.all(typen.map((t) => ladeTyp(t, orgId, userId, siehtAlles)));
  const items: TrashItem[] = [];
  const errors: TrashLoadError[] = [];
  gelesen.forEach(({ data, error }, i) => {
    const t = typen[i];
    if (error) {
      errors.push({ type: t.type, label: t.label, message: error.message });
      return;
    }
    for (const row of data) {
      const person = typeof row.user_id === 'string' ? namen.get(row.user_id) ?? '' : '';
      items.push({
        id: row.id,
        type: t.type,
        name: trashItemName(t.type, row, person),
        subtitle: trashItemSubtitle(t.type, row),
        deleted_at: row.deleted_at,
        deleted_by_name: (row.deleted_by && namen.get(row.deleted_by)) || TRASH_TEXTE.unbekannt,
        project_id: typeof row.project_id === 'string' ? row.project_id : null,
      });
    }
  });
  items.sort((a, b) => (a.deleted_at < b.deleted_at ? 1 : a.deleted_at > b.deleted_at ? -1 : 0));
  return { items, errors };
}

/** An error text, or null once done. */
async function rufe(name: string, args: Record<string, unknown> = {}): Promise<string | null> {
  const { error } = await supabase.rpc(name, args);
  return error ? error.message : null;
}

export const restoreTrashItem = (item: Pick<TrashItem, 'type' | 'id'>) =>
  rufe('restore_trash_item', { p_type: item.type, p_id: item.id });
export const permanentDeleteTrashItem = (item: Pick<TrashItem, 'type' | 'id'>) =>
  rufe('delete_trash_item', { p_type: item.type, p_id: item.id });
export const emptyTrash = () => rufe('empty_trash');

/** Removes what has lain in the trash over 30 days; a failure is only logged. */
export async function purgeAllExpired(orgId: string): Promise<void> {
  const { error } = await supabase.rpc('purge_all_expired_trash', { p_org_id: orgId });
  protokolliereFehler(error, 'Das Leeren abgelaufener Einträge im Papierkorb');
}
