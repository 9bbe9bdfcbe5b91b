// Where an entry was worked (project, workshop, free text) and the worker's form defaults.
import type { Organization, Profile } from '../../../accounts/types';
import { speicher } from '../../../data/local/speicher';

export const WERKSTATT_SITE = 'Werkstatt';
const KEY_LETZTER_ORT = 'brixel_last_site_v1';

/** The organisation's workshop name, or null when the workshop is switched off. */
export function werkstattName(org: Organization | null): string | null {
  if (org?.werkstatt_enabled === false) return null;
  return org?.werkstatt_name?.trim() || WERKSTATT_SITE;
}

export const istWerkstatt = (e: { projectId: string | null | undefined; site: string }, name: string | null) =>
  !e.projectId && e.site === (name ?? WERKSTATT_SITE);

/** Neither project nor workshop: "Nicht zugeordnet". */
export const istUnzugeordnet = (e: { projectId: string | null | undefined; site: string }, name: string | null) =>
  !e.projectId && !istWerkstatt(e, name);

export interface Vorgaben {
  start: string;
  ende: string;
  pause: number;
}

export const vorgabenAus = (p: Profile | null): Vorgaben => ({
  start: p?.default_start_time || '07:00',
  ende: p?.default_end_time || '17:00',
  pause: p?.default_break_minutes ?? 60,
});

export type LetzterOrt = { type: 'werkstatt' } | { type: 'project'; projectId: string; name: string };

export async function leseLetztenOrt(): Promise<LetzterOrt | null> {
  try {
    const roh = await speicher.getItem(KEY_LETZTER_ORT);
    const o = roh ? (JSON.parse(roh) as LetzterOrt) : null;
    return o && (o.type === 'werkstatt' || (o.type === 'project' && typeof o.projectId === 'string')) ? o : null;
  } catch {
    return null;
  }
}

export function merkeOrt(o: LetzterOrt): void {
  void speicher.setItem(KEY_LETZTER_ORT, JSON.stringify(o));
}
