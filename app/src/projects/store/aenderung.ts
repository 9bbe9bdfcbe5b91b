// A change to a project split by the way it is written, and the rollback of a refused part.
import type { ListenArt, Project, ProjektAenderung } from './typen';
import { LISTEN_ARTEN } from './listen';

/** Columns written together in one update by id. */
export const FELD_SPALTEN = [
  'name',
  'address',
  'client',
  'client_phone',
  'client_email',
  'client_contact_id',
  'note',
  'phase',
  'progress',
  'budget',
  'billing_rate',
  'planned_hours',
  'area_m2',
  'gps_coordinates',
  'default_machines',
] as const satisfies readonly (keyof Project)[];

export interface AufgeteilteAenderung {
  /** Field columns for one update; empty when none changed. */
  spalten: Record<string, unknown>;
  /** A new status goes through its own procedure. */
  status?: string;
  listen: Partial<Pick<Project, ListenArt | 'hints'>>;
}

export function teileAenderung(changes: ProjektAenderung): AufgeteilteAenderung {
  const spalten: Record<string, unknown> = {};
  for (const k of FELD_SPALTEN) if (k in changes && changes[k] !== undefined) spalten[k] = changes[k];
  // An empty machine list is stored as null.
  if (Array.isArray(spalten.default_machines) && spalten.default_machines.length === 0) spalten.default_machines = null;
  const listen: AufgeteilteAenderung['listen'] = {};
  for (const art of [...LISTEN_ARTEN, 'hints'] as const) if (changes[art]) Object.assign(listen, { [art]: changes[art] });
  return { spalten, status: changes.status, listen };
}

/**
 * Puts back the fields a refused write had set. A field that has changed again since (a later
 * edit or a reload) keeps its newer value.
 */
export function zurueckrollen<T extends object>(aktuell: T, vorher: Partial<T>, gesetzt: Partial<T>): T {
  let ergebnis = aktuell;
  for (const k of Object.keys(gesetzt) as (keyof T)[]) {
    if (aktuell[k] !== gesetzt[k]) continue;
    if (ergebnis === aktuell) ergebnis = { ...aktuell };
    ergebnis[k] = vorher[k] as T[keyof T];
  }
  return ergebnis;
}

/** The values `keys` had in `p`, to roll back to. */
export function auszug<T extends object>(p: T, keys: readonly string[]): Partial<T> {
  const a: Partial<T> = {};
  for (const k of keys) if (k in p) a[k as keyof T] = p[k as keyof T];
  return a;
}
